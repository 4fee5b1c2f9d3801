// `#[has_interner = ...]`: rustc hands the derive whatever follows `=`. A
// literal is the only value it accepts there; for the others it adds an
// error of its own after the derive's.
use tolvar_derive::{Fold, HasInterner, SuperVisit, Visit, Zip};

#[derive(HasInterner)]
#[has_interner = "Arena"]
pub struct A;

#[derive(Visit)]
#[has_interner = "Arena"]
pub struct B;

#[derive(SuperVisit)]
#[has_interner = 1]
pub struct C;

#[derive(Fold)]
#[has_interner = "Arena"]
pub struct D;

#[derive(Zip)]
#[has_interner = "Arena"]
pub struct E;

#[derive(HasInterner)]
#[has_interner = Arena]
pub struct F;
