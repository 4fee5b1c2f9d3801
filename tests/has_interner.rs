//! `#[derive(HasInterner)]` through the real compiler: every definition below
//! must expand to an impl that compiles, and each `interners!` table checks
//! at compile time which interner the impl names.

// The definitions exist to be derived on, not used; that the expansions
// trip no lint is checked in `no_warnings.rs`.
#![allow(dead_code)]

use std::fmt::Debug;
use std::marker::PhantomData;

use tolvar_derive::HasInterner;
use tolvar_ir::interner::{HasInterner, Interner};

#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct Arena;
impl Interner for Arena {}

#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct OtherArena;
impl Interner for OtherArena {}

/// An interner that is itself generic, so the attribute holds a path with
/// arguments.
#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct Tagged<T: Copy + Debug + Eq>(PhantomData<T>);
impl<T: Copy + Debug + Eq> Interner for Tagged<T> {}

pub mod nested {
    #[derive(Copy, Clone, Debug, PartialEq, Eq)]
    pub struct Arena;
    impl tolvar_ir::interner::Interner for Arena {}
}

/// Compiles only where `T`'s interner is `I`.
fn has_interner<T: HasInterner<Interner = I> + ?Sized, I>() {}

/// One compile-time check per `Type => Interner` row.
macro_rules! interners {
    ($($ty:ty => $interner:ty),* $(,)?) => {
        $(has_interner::<$ty, $interner>();)*
    };
}

mod by_attribute {
    use super::*;

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub struct Unit;

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub struct Tuple(pub u32, pub String);

    #[derive(HasInterner)]
    #[has_interner(OtherArena)]
    pub struct Named {
        pub a: u32,
        pub b: Vec<bool>,
    }

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub enum Empty {}

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub enum Shapes {
        Unit,
        Tuple(u32),
        Named { a: u32 },
    }

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub enum Discriminants {
        One = 1,
        Seven = 7,
    }

    // Paths of every form the attribute may hold.
    #[derive(HasInterner)]
    #[has_interner(nested::Arena)]
    pub struct ByModulePath;

    #[derive(HasInterner)]
    #[has_interner(crate::nested::Arena)]
    pub struct ByCratePath;

    #[derive(HasInterner)]
    #[has_interner(Tagged<u8>)]
    pub struct ByGenericPath;

    #[derive(HasInterner)]
    #[has_interner(Tagged<Tagged<u8>>)]
    pub struct ByNestedGenericPath;

    // Other attributes around the one that names the interner.
    /// Documented.
    #[derive(HasInterner, Clone, Debug)]
    #[allow(dead_code)]
    #[has_interner(Arena)]
    #[repr(C)]
    pub struct AmongAttributes {
        pub a: u32,
    }

    // With the attribute, the definition's own parameters are copied as
    // they are, whatever they are.
    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub struct Lifetimes<'a, 'b: 'a> {
        pub a: &'a u32,
        pub b: &'b u32,
    }

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub struct Params<'a, T: Clone + 'a, const N: usize>
    where
        T: Debug,
    {
        pub items: &'a [T; N],
    }

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub struct Defaults<T = u32, const N: usize = 4> {
        pub items: [T; N],
    }

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub struct TupleWhere<T>(pub T)
    where
        T: Clone;

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub enum EnumWhere<T>
    where
        T: Clone,
    {
        One(T),
        None,
    }

    // A parameter that would name an interner by its bound: the attribute
    // still wins.
    #[derive(HasInterner)]
    #[has_interner(OtherArena)]
    pub struct AttributeOverBound<I: Interner>(pub PhantomData<I>);

    #[test]
    fn names_the_interner_of_the_attribute() {
        interners! {
            Unit => Arena,
            Tuple => Arena,
            Named => OtherArena,
            Empty => Arena,
            Shapes => Arena,
            Discriminants => Arena,
            ByModulePath => nested::Arena,
            ByCratePath => nested::Arena,
            ByGenericPath => Tagged<u8>,
            ByNestedGenericPath => Tagged<Tagged<u8>>,
            AmongAttributes => Arena,
            Lifetimes<'static, 'static> => Arena,
            Params<'static, String, 3> => Arena,
            Params<'static, u8, 0> => Arena,
            Defaults => Arena,
            Defaults<bool> => Arena,
            Defaults<bool, 1> => Arena,
            TupleWhere<u32> => Arena,
            EnumWhere<String> => Arena,
            AttributeOverBound<Arena> => OtherArena,
        }
    }
}

mod by_has_interner_bound {
    use super::*;

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub struct Leaf;

    #[derive(HasInterner)]
    #[has_interner(OtherArena)]
    pub struct OtherLeaf;

    #[derive(HasInterner)]
    pub struct Tuple<T: HasInterner>(pub T);

    #[derive(HasInterner)]
    pub struct Named<T: HasInterner> {
        pub value: T,
    }

    #[derive(HasInterner)]
    pub struct Unit<T: HasInterner>(PhantomData<T>);

    #[derive(HasInterner)]
    pub enum Either<T: HasInterner> {
        Left(T),
        Right { value: Box<T> },
        Neither,
    }

    #[derive(HasInterner)]
    pub struct MoreBounds<T: Clone + HasInterner + Debug>
    where
        T: PartialEq,
    {
        pub value: T,
    }

    #[derive(HasInterner)]
    pub struct WithDefault<T: HasInterner = Leaf>(pub T);

    #[derive(HasInterner)]
    pub struct Nested<T: HasInterner>(pub Tuple<T>);

    #[test]
    fn takes_the_interner_of_the_parameter() {
        interners! {
            Tuple<Leaf> => Arena,
            Tuple<OtherLeaf> => OtherArena,
            Named<Leaf> => Arena,
            Unit<OtherLeaf> => OtherArena,
            Either<Leaf> => Arena,
            WithDefault => Arena,
            WithDefault<OtherLeaf> => OtherArena,
            Nested<OtherLeaf> => OtherArena,
            Nested<Tuple<Leaf>> => Arena,
        }
    }

    // Compiles only if the impl keeps the parameter's other bounds and the
    // where-clause, which the struct itself requires.
    #[derive(HasInterner, Clone, Debug, PartialEq)]
    #[has_interner(Arena)]
    pub struct Bounded;

    #[test]
    fn keeps_the_parameters_other_bounds() {
        interners! {
            MoreBounds<Bounded> => Arena,
        }
    }
}

mod by_interner_bound {
    use super::*;

    #[derive(HasInterner)]
    pub struct Marker<I: Interner>(PhantomData<I>);

    #[derive(HasInterner)]
    pub struct Named<I: Interner> {
        pub interner: I,
        pub depth: u32,
    }

    #[derive(HasInterner)]
    pub enum Kind<I: Interner> {
        Leaf(u32),
        Node { children: Vec<Kind<I>> },
        Marker(PhantomData<I>),
    }

    #[derive(HasInterner)]
    pub struct MoreBounds<I: Interner + Default>
    where
        I: Send,
    {
        pub interner: I,
    }

    #[derive(HasInterner)]
    pub struct WithDefault<I: Interner = Arena>(PhantomData<I>);

    #[derive(HasInterner)]
    pub struct NamedOtherwise<Db: Interner>(PhantomData<Db>);

    impl Default for Arena {
        fn default() -> Self {
            Arena
        }
    }

    #[test]
    fn takes_the_parameter_itself() {
        interners! {
            Marker<Arena> => Arena,
            Marker<OtherArena> => OtherArena,
            Named<Tagged<u8>> => Tagged<u8>,
            Kind<Arena> => Arena,
            MoreBounds<Arena> => Arena,
            WithDefault => Arena,
            WithDefault<OtherArena> => OtherArena,
            NamedOtherwise<nested::Arena> => nested::Arena,
        }
    }
}

#[allow(non_camel_case_types)]
mod raw_identifiers {
    use super::*;

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub struct r#struct {
        pub r#type: u32,
    }

    #[derive(HasInterner)]
    #[has_interner(Arena)]
    pub enum r#enum {
        r#loop,
        r#match(u32),
    }

    #[derive(HasInterner)]
    pub struct r#impl<r#T: HasInterner>(pub r#T);

    #[derive(HasInterner)]
    pub struct r#fn<r#I: Interner>(PhantomData<r#I>);

    #[test]
    fn are_kept_as_written() {
        interners! {
            r#struct => Arena,
            r#enum => Arena,
            r#impl<r#struct> => Arena,
            r#fn<OtherArena> => OtherArena,
        }
    }
}

mod from_macro_rules {
    use super::*;

    // Each fragment reaches the derive wrapped in an undelimited group.
    macro_rules! interned_struct {
        ($v:vis $name:ident($field:ty; $len:expr) in $interner:path) => {
            #[derive(HasInterner)]
            #[has_interner($interner)]
            $v struct $name(pub [$field; $len]);
        };
    }

    macro_rules! interned_enum {
        ($v:vis $name:ident { $($variant:ident($field:ty)),* } in $interner:ty) => {
            #[derive(HasInterner)]
            #[has_interner($interner)]
            $v enum $name {
                $($variant($field)),*
            }
        };
    }

    macro_rules! bounded {
        ($v:vis $name:ident<$param:ident>($field:ty)) => {
            #[derive(HasInterner)]
            $v struct $name<$param: Interner>(pub $field, PhantomData<$param>);
        };
    }

    const LEN: usize = 3;

    interned_struct!(pub ByPath(u32; 2 + 1) in nested::Arena);
    interned_struct!(Private(bool; 1) in crate::Arena);
    interned_struct!(pub(crate) InCrate(String; LEN * 2) in Tagged<u8>);
    interned_enum!(pub ByType { A(u32), B(Vec<bool>) } in Tagged<Tagged<u8>>);
    interned_enum!(Nothing {} in Arena);
    bounded!(pub Bounded<I>(Option<u32>));

    #[test]
    fn see_through_substituted_fragments() {
        interners! {
            ByPath => nested::Arena,
            Private => Arena,
            InCrate => Tagged<u8>,
            ByType => Tagged<Tagged<u8>>,
            Nothing => Arena,
            Bounded<OtherArena> => OtherArena,
        }
    }
}

/// Several derives on one definition: each wraps its impl in a constant of
/// its own, so none may clash with another. Passes once every derive is
/// implemented.
mod all_five_derives {
    use super::*;
    use tolvar_derive::{Fold, SuperVisit, Visit, Zip};

    #[derive(HasInterner, Visit, SuperVisit, Fold, Zip)]
    #[has_interner(Arena)]
    pub struct Pair(pub u32, pub bool);

    #[derive(HasInterner, Visit, SuperVisit, Fold, Zip)]
    #[has_interner(Arena)]
    pub enum Pairs {
        Both(Pair, Pair),
        Empty,
    }

    // No `Zip`: nothing makes a bare `T` field zip.
    #[derive(HasInterner, Visit, SuperVisit, Fold)]
    pub struct Wrapper<T: HasInterner>(pub T);

    #[derive(HasInterner, Visit, SuperVisit, Fold, Zip)]
    pub struct Typed<I: Interner>(pub PhantomData<I>, pub u32);

    // The same name in two modules: the constants live in different scopes.
    mod again {
        use super::*;

        #[derive(HasInterner, Visit, Fold, Zip)]
        #[has_interner(Arena)]
        pub struct Pair(pub u32);

        #[test]
        fn is_its_own_type() {
            interners! { Pair => Arena }
        }
    }

    #[test]
    fn expand_side_by_side() {
        interners! {
            Pair => Arena,
            Pairs => Arena,
            Wrapper<Pair> => Arena,
            Typed<OtherArena> => OtherArena,
        }
    }
}
