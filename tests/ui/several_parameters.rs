// Without the attribute the interner comes from the one and only parameter;
// a lifetime or a second parameter beside it is refused.
use std::marker::PhantomData;

use tolvar_derive::{Fold, HasInterner, SuperVisit, Visit, Zip};
use tolvar_ir::interner::{HasInterner, Interner};

#[derive(HasInterner)]
pub struct A<'a, T: HasInterner>(pub &'a T);

#[derive(HasInterner)]
pub struct B<T: HasInterner, U>(pub T, pub U);

#[derive(HasInterner)]
pub struct C<I: Interner, J: Interner>(PhantomData<(I, J)>);

#[derive(HasInterner)]
pub struct D<I: Interner, const N: usize>(PhantomData<[I; N]>);

#[derive(Visit)]
pub struct E<'a, T: HasInterner>(pub &'a T);

#[derive(SuperVisit)]
pub struct F<T: HasInterner, U>(pub T, pub U);

#[derive(Fold)]
pub struct G<I: Interner, J: Interner>(PhantomData<(I, J)>);

#[derive(Zip)]
pub enum H<I: Interner, const N: usize> {
    Only(PhantomData<[I; N]>),
}
