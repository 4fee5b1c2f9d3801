// Unions are refused by every derive, before the interner is looked for,
// with the error on the union itself.
use tolvar_derive::{Fold, HasInterner, SuperVisit, Visit, Zip};

#[derive(HasInterner)]
union A {
    a: u32,
}

#[derive(Visit)]
union B {
    b: u32,
}

#[derive(SuperVisit)]
union C {
    c: u32,
}

#[derive(Fold)]
union D {
    d: u32,
}

#[derive(Zip)]
union E {
    e: u32,
}
