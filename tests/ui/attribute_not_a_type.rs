// What the attribute names must be a type path. HasInterner copies it
// unchecked (`type Interner = A > B;`), so only the other four are here.
use tolvar_derive::{Fold, SuperVisit, Visit, Zip};

#[derive(Visit)]
#[has_interner(A > B)]
pub struct A;

#[derive(SuperVisit)]
#[has_interner(A > B)]
pub struct B;

#[derive(Fold)]
#[has_interner(A > B)]
pub struct C;

#[derive(Zip)]
#[has_interner(A > B)]
pub struct D;
