// Neither the attribute nor a type parameter to find the interner from.
use tolvar_derive::{Fold, HasInterner, SuperVisit, Visit, Zip};

#[derive(HasInterner)]
pub struct A;

#[derive(Visit)]
pub struct B(pub u32);

#[derive(SuperVisit)]
pub enum C {
    One,
}

#[derive(Fold)]
pub struct D {
    pub a: u32,
}

#[derive(Zip)]
pub enum E {}

// An unrelated attribute does not stand in for it.
#[derive(HasInterner)]
#[allow(dead_code)]
pub struct F;
