// `#[has_interner]` with nothing to name the interner, on each derive.
use tolvar_derive::{Fold, HasInterner, SuperVisit, Visit, Zip};

#[derive(HasInterner)]
#[has_interner]
pub struct A;

#[derive(Visit)]
#[has_interner]
pub struct B;

#[derive(SuperVisit)]
#[has_interner]
pub enum C {}

#[derive(Fold)]
#[has_interner]
pub struct D(pub u32);

#[derive(Zip)]
#[has_interner]
pub struct E {
    pub a: u32,
}
