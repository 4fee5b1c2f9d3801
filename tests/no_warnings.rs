//! The constant that wraps each expansion must trip no lint, even in a crate
//! that turns every warning into an error. Everything here is used, so any
//! warning comes from the derive.
#![deny(warnings)]

use std::marker::PhantomData;

use tolvar_derive::{Fold, HasInterner, SuperVisit, Visit, Zip};
use tolvar_ir::interner::{HasInterner, Interner};

#[derive(Copy, Clone, Debug, PartialEq, Eq)]
struct Arena;
impl Interner for Arena {}

#[derive(HasInterner, Visit, SuperVisit, Fold, Zip)]
#[has_interner(Arena)]
struct Leaf {
    value: u32,
}

#[derive(HasInterner, Visit, SuperVisit, Fold, Zip)]
#[has_interner(Arena)]
enum Term {
    Leaf(Leaf),
    Pair { left: Box<Term>, right: Box<Term> },
    Empty,
}

// Zip adds no bound on the parameter, so a bare `T` field cannot zip.
#[derive(HasInterner, Visit, SuperVisit, Fold)]
struct Wrapped<T: HasInterner>(T);

#[derive(HasInterner, Visit, SuperVisit, Fold, Zip)]
enum Typed<I: Interner> {
    Depth(u32),
    Marker(PhantomData<I>),
}

// Matching on a value of a type without variants ends in unreachable code.
#[derive(HasInterner, Visit, SuperVisit, Fold, Zip)]
#[has_interner(Arena)]
enum Void {}

fn interner_of<T: HasInterner>(_: &T) -> &'static str {
    std::any::type_name::<T::Interner>()
}

fn size(term: &Term) -> u32 {
    match term {
        Term::Leaf(leaf) => leaf.value,
        Term::Pair { left, right } => size(left) + size(right),
        Term::Empty => 0,
    }
}

#[test]
fn derived_code_is_lint_clean() {
    let term = Term::Pair {
        left: Box::new(Term::Leaf(Leaf { value: 2 })),
        right: Box::new(Term::Empty),
    };
    assert_eq!(size(&term), 2);
    let wrapped = Wrapped(Leaf { value: 1 });
    assert_eq!(wrapped.0.value, 1);
    let typed = [Typed::<Arena>::Depth(3), Typed::Marker(PhantomData)];
    assert!(matches!(typed[0], Typed::Depth(3)));

    let arena = std::any::type_name::<Arena>();
    assert_eq!(interner_of(&term), arena);
    assert_eq!(interner_of(&wrapped), arena);
    assert_eq!(interner_of(&typed[1]), arena);
    assert!(std::any::type_name::<Void>().ends_with("Void"));
}
