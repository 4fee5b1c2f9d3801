//! Definitions of every syntactic shape the compiler accepts, each deriving
//! `HasInterner`: the derive must parse them all, since a definition it
//! refuses is one the user cannot derive on. Only the parse is under test
//! here, so the attribute names the interner and the types are never used.
#![allow(dead_code, unused_parens, unused_braces, clippy::all)]

use std::fmt::Debug;
use std::marker::PhantomData;

use tolvar_derive::HasInterner;
use tolvar_ir::interner::{HasInterner, Interner};

#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct Arena;
impl Interner for Arena {}

pub trait Tr<'a, T> {
    type Assoc;
}
pub trait Plain {
    type Out;
}
impl Plain for u8 {
    type Out = u16;
}
pub trait Konst {
    const K: u8;
}
impl Konst for u8 {
    const K: u8 = 5;
}
#[derive(Clone)]
pub struct Impl;
impl<'c> Tr<'c, u8> for Impl {
    type Assoc = u8;
}

macro_rules! ty_of {
    () => {
        u8
    };
}

#[derive(HasInterner)]
#[has_interner(Arena)]
#[repr(C)]
pub(crate) struct Types<'a, T: 'a + ?Sized + Debug, const N: usize> {
    pub path: std::vec::Vec<u8>,
    pub(crate) leading: ::std::option::Option<u8>,
    pub(self) qualified: <u8 as Plain>::Out,
    pub reference: &'a mut T,
    pub(crate) pointers: (*const u8, *mut *const u8),
    array: [[u8; N]; 2 * 3],
    slice: &'a [u8],
    tuples: ((), (u8,), (u8, u16), (u8)),
    fns: (
        fn(u8) -> u8,
        for<'b> fn(&'b u8) -> &'b u8,
        unsafe extern "C" fn(x: u8, ...),
        extern "C" fn(),
        fn(_: u8, #[allow(unused)] named: u8) -> !,
    ),
    objects: (
        Box<dyn Fn(u8) -> Vec<u8> + Send + 'a>,
        &'a (dyn Debug + Sync),
        Box<dyn for<'b> Tr<'b, u8, Assoc = ()>>,
    ),
    infer: PhantomData<fn() -> [u8; { 1 + 1 }]>,
    macro_type: ty_of!(),
    turbofish: Vec<u8>,
    marker: PhantomData<(&'a T, [u8; N])>,
}

#[derive(HasInterner)]
#[has_interner(Arena)]
#[repr(u8)]
pub enum Discriminants {
    A = 1,
    B = 1 + 2 * 3,
    C = std::mem::size_of::<(u8, u16)>() as u8 + 10,
    D = { 20 },
    E = if true { 30 } else { 31 },
    F = match 2u8 {
        _ => 40,
    },
    G = <u8 as Konst>::K + 50,
    H = (1 << 2 >> 1) + 60,
}

#[derive(HasInterner)]
#[has_interner(Arena)]
pub enum Shapes<T> {
    Unit,
    Tuple(T, u8),
    Named {
        a: T,
        #[doc = "b"]
        b: u8,
    },
    EmptyTuple(),
    EmptyNamed {},
}

#[derive(HasInterner)]
#[has_interner(Arena)]
pub struct TupleWhere<T>(pub T, pub(crate) u8)
where
    T: Clone;

#[derive(HasInterner)]
#[has_interner(Arena)]
pub struct UnitWhere
where
    u8: Copy;

#[derive(HasInterner)]
#[has_interner(Arena)]
pub struct Bounds<'a, 'b: 'a, T = u8, const M: bool = true, const K: usize = { 2 }>
where
    for<'c> T: Tr<'c, u8, Assoc = u8> + 'static,
    'b: 'a,
    Vec<T>: Clone,
    T:,
{
    x: PhantomData<(&'a (), &'b (), T)>,
}

#[derive(HasInterner)]
#[has_interner(Arena)]
pub struct ConstsAnyOrder<'a, const N: usize, T, const M: u8, U>(PhantomData<(&'a T, U)>);

#[derive(HasInterner)]
#[has_interner(Arena)]
pub struct r#Raw {
    r#type: u8,
    r#fn: u8,
}

#[derive(HasInterner)]
#[has_interner(Arena)]
pub struct Größe {
    länge: u8,
}

#[derive(HasInterner)]
#[has_interner(Arena)]
pub struct JointCloses<T: Tr<'static, Vec<Vec<u8>>>, U = Vec<Vec<u8>>>
where
    T: Tr<'static, u8, Assoc = Vec<Vec<u8>>>,
{
    x: PhantomData<(T, U)>,
}

macro_rules! assembled {
    ($vis:vis, $name:ident, $ty:ty, $path:path, $e:expr, $lt:lifetime) => {
        #[derive(HasInterner)]
        #[has_interner(Arena)]
        $vis struct $name<$lt, T: $path> {
            a: $ty,
            b: &$lt [u8; $e],
            c: &$lt T,
        }
    };
}
assembled!(pub, Assembled, Vec<Option<u8>>, Debug, 1 + 2, 'x);
assembled!(, Private, Box<dyn Debug>, std::fmt::Debug, 4, 'y);

#[test]
fn every_definition_derives() {
    fn interner<T: HasInterner<Interner = Arena>>() {}
    interner::<Types<'static, u8, 1>>();
    interner::<Discriminants>();
    interner::<Shapes<u8>>();
    interner::<Bounds<'static, 'static, Impl>>();
    interner::<UnitWhere>();
    interner::<r#Raw>();
    interner::<Größe>();
    interner::<Assembled<'static, u8>>();
}
