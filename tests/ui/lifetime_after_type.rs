// A lifetime parameter after a type parameter parses as far as rustc is
// concerned, so the derive sees it first and reports it at the lifetime.
// rustc's own complaint about the order follows and is not checked here.
use tolvar_derive::{Fold, HasInterner, SuperVisit, Visit, Zip};
use tolvar_ir::interner::HasInterner;

#[derive(HasInterner)]
pub struct A<
    T: HasInterner,
    'a,
>(pub &'a T);

#[derive(Visit)]
pub struct B<
    T: HasInterner,
    'b,
>(pub &'b T);

#[derive(SuperVisit)]
pub struct C<
    T: HasInterner,
    'c,
>(pub &'c T);

#[derive(Fold)]
pub struct D<
    T: HasInterner,
    'd,
>(pub &'d T);

#[derive(Zip)]
pub struct E<
    T: HasInterner,
    'e,
>(pub &'e T);
