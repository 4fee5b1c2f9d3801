// The single parameter must be bounded by `HasInterner` or `Interner` in its
// own declaration.
use std::marker::PhantomData;

use tolvar_derive::{Fold, HasInterner, SuperVisit, Visit, Zip};
use tolvar_ir::interner::HasInterner;

pub trait MyInterner {}

#[derive(HasInterner)]
pub struct A<T>(pub T);

#[derive(HasInterner)]
pub struct B<T>(pub T)
where
    T: HasInterner;

#[derive(HasInterner)]
pub struct C<'a>(pub &'a u32);

#[derive(HasInterner)]
pub struct D<const N: usize>(pub [u32; N]);

#[derive(HasInterner)]
pub struct E<T: MyInterner>(PhantomData<T>);

#[derive(HasInterner)]
pub struct F<T: Clone + Send>(pub T);

#[derive(Visit)]
pub struct G<T>(pub T);

#[derive(SuperVisit)]
pub enum H<T>
where
    T: HasInterner,
{
    Only(T),
}

#[derive(Fold)]
pub struct I<'a>(pub &'a u32);

#[derive(Zip)]
pub struct J<T: MyInterner>(PhantomData<T>);
