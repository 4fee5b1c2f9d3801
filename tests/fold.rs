//! `#[derive(Fold)]` through the real compiler: values are rebuilt from their
//! folded fields, errors stop the fold, and a fold can move a value into
//! another interner.

mod common;

use std::marker::PhantomData;

use common::{Arena, Other};
use tolvar_derive::{Fold, HasInterner};
use tolvar_ir::fold::{Fold, Folder};
use tolvar_ir::interner::{HasInterner, Interner, TargetInterner};
use tolvar_ir::{DebruijnIndex, Fallible, NoSolution};

#[derive(Fold, HasInterner, Clone, Debug, PartialEq)]
#[has_interner(Arena)]
enum Expr {
    Lit(u32, bool),
    Call { name: String, args: Vec<Expr> },
    Boxed(Box<Expr>, Option<u32>),
    Hole,
}

#[derive(Fold, Debug, PartialEq)]
#[has_interner(Arena)]
struct Named {
    first: usize,
    second: Expr,
}

#[derive(Fold, Debug, PartialEq)]
#[has_interner(Arena)]
struct Unit;

/// By an `Interner` parameter: folds into `Typed<TI>`.
#[derive(Fold, HasInterner, Clone, Debug, PartialEq)]
struct Typed<I: Interner> {
    depth: usize,
    interner: PhantomData<I>,
}

#[derive(Fold, HasInterner, Debug, PartialEq)]
enum Node<I: Interner> {
    Leaf(u32),
    Branch(Vec<Node<I>>),
    Typed(Typed<I>),
}

/// By a `HasInterner` parameter: folds into `Wrap<T::Result>`.
#[derive(Fold, HasInterner, Debug, PartialEq)]
struct Wrap<T: HasInterner>(T, Option<Box<T>>);

/// Adds one to every `u32`, adds the depth to every `usize`, negates
/// `bool`s, and upper-cases strings, failing on `"fail"`.
struct Bump;

impl<'i, I: Interner, TI: TargetInterner<I>> Folder<'i, I, TI> for Bump {
    fn fold_u32(&mut self, value: u32, _: DebruijnIndex) -> Fallible<u32> {
        Ok(value + 1)
    }
    fn fold_usize(&mut self, value: usize, outer_binder: DebruijnIndex) -> Fallible<usize> {
        Ok(value + outer_binder.depth() as usize)
    }
    fn fold_bool(&mut self, value: bool, _: DebruijnIndex) -> Fallible<bool> {
        Ok(!value)
    }
    fn fold_string(&mut self, value: &str, _: DebruijnIndex) -> Fallible<String> {
        if value == "fail" {
            Err(NoSolution)
        } else {
            Ok(value.to_uppercase())
        }
    }
}

/// Keeps every leaf; shows the folder's defaults.
struct Keep;
impl<'i, I: Interner, TI: TargetInterner<I>> Folder<'i, I, TI> for Keep {}

fn call(name: &str, args: Vec<Expr>) -> Expr {
    Expr::Call {
        name: name.into(),
        args,
    }
}

fn bump(expr: &Expr) -> Fallible<Expr> {
    Fold::<Arena>::fold_with(expr, &mut Bump, DebruijnIndex::INNERMOST)
}

#[test]
fn rebuilds_every_variant_from_its_folded_fields() {
    let cases: Vec<(Expr, Fallible<Expr>)> = vec![
        (Expr::Hole, Ok(Expr::Hole)),
        (Expr::Lit(1, true), Ok(Expr::Lit(2, false))),
        (
            call("f", vec![Expr::Lit(1, false), Expr::Hole]),
            Ok(call("F", vec![Expr::Lit(2, true), Expr::Hole])),
        ),
        (
            Expr::Boxed(Box::new(Expr::Lit(5, true)), Some(7)),
            Ok(Expr::Boxed(Box::new(Expr::Lit(6, false)), Some(8))),
        ),
        (
            Expr::Boxed(Box::new(Expr::Hole), None),
            Ok(Expr::Boxed(Box::new(Expr::Hole), None)),
        ),
        (call("g", vec![call("fail", vec![])]), Err(NoSolution)),
        (
            Expr::Boxed(Box::new(call("fail", vec![])), Some(1)),
            Err(NoSolution),
        ),
    ];
    for (expr, expected) in cases {
        assert_eq!(bump(&expr), expected, "{:?}", expr);
        let kept: Fallible<Expr> =
            Fold::<Arena>::fold_with(&expr, &mut Keep, DebruijnIndex::INNERMOST);
        assert_eq!(kept, Ok(expr));
    }

    let named = Named {
        first: 1,
        second: Expr::Lit(1, true),
    };
    let folded = Fold::<Arena>::fold_with(&named, &mut Bump, DebruijnIndex::new(2));
    assert_eq!(
        folded,
        Ok(Named {
            first: 3,
            second: Expr::Lit(2, false),
        })
    );
    assert_eq!(
        Fold::<Arena>::fold_with(&Unit, &mut Bump, DebruijnIndex::INNERMOST),
        Ok(Unit)
    );
}

/// Writes down each leaf and the depth it was folded at, and fails on the
/// `u32` it is told to.
struct Trace {
    fail_on: u32,
    seen: Vec<String>,
}

impl<'i> Folder<'i, Arena> for Trace {
    fn fold_u32(&mut self, value: u32, outer_binder: DebruijnIndex) -> Fallible<u32> {
        self.seen
            .push(format!("{}@{}", value, outer_binder.depth()));
        if value == self.fail_on {
            Err(NoSolution)
        } else {
            Ok(value)
        }
    }
}

#[test]
fn folds_fields_in_order_and_stops_at_the_first_error() {
    let expr = call(
        "f",
        vec![
            Expr::Lit(1, true),
            Expr::Boxed(Box::new(Expr::Lit(2, true)), Some(3)),
        ],
    );
    // (the u32 that fails, what is folded before the fold stops)
    let cases = [
        (1, vec!["1@4"]),
        (2, vec!["1@4", "2@4"]),
        (3, vec!["1@4", "2@4", "3@4"]),
        (0, vec!["1@4", "2@4", "3@4"]),
    ];
    for (fail_on, seen) in cases {
        let mut trace = Trace {
            fail_on,
            seen: Vec::new(),
        };
        let result: Fallible<Expr> =
            Fold::<Arena>::fold_with(&expr, &mut trace, DebruijnIndex::new(4));
        assert_eq!(result.is_err(), fail_on != 0, "failing on {}", fail_on);
        assert_eq!(trace.seen, seen, "failing on {}", fail_on);
    }
}

#[test]
fn moves_values_into_the_target_interner() {
    let typed = Typed::<Arena> {
        depth: 1,
        interner: PhantomData,
    };
    let folded: Typed<Other> =
        Fold::<Arena, Other>::fold_with(&typed, &mut Bump, DebruijnIndex::new(2)).unwrap();
    assert_eq!(folded.depth, 3);

    let node = Node::<Arena>::Branch(vec![Node::Leaf(1), Node::Typed(typed.clone())]);
    let folded: Node<Other> =
        Fold::<Arena, Other>::fold_with(&node, &mut Bump, DebruijnIndex::INNERMOST).unwrap();
    let expected = Node::Branch(vec![
        Node::Leaf(2),
        Node::Typed(Typed {
            depth: 1,
            interner: PhantomData,
        }),
    ]);
    assert_eq!(folded, expected);

    // An interner is its own target too.
    let same: Node<Arena> =
        Fold::<Arena, Arena>::fold_with(&node, &mut Keep, DebruijnIndex::INNERMOST).unwrap();
    assert_eq!(same, node);
}

#[test]
fn folds_through_a_has_interner_parameter() {
    // `T` folds to itself...
    let wrap = Wrap(Expr::Lit(1, true), Some(Box::new(Expr::Hole)));
    let folded: Wrap<Expr> =
        Fold::<Arena>::fold_with(&wrap, &mut Bump, DebruijnIndex::INNERMOST).unwrap();
    assert_eq!(
        folded,
        Wrap(Expr::Lit(2, false), Some(Box::new(Expr::Hole)))
    );

    // ...or to another type in another interner.
    let typed = |depth| Typed::<Arena> {
        depth,
        interner: PhantomData,
    };
    let wrap = Wrap(typed(1), Some(Box::new(typed(5))));
    let folded: Wrap<Typed<Other>> =
        Fold::<Arena, Other>::fold_with(&wrap, &mut Bump, DebruijnIndex::new(1)).unwrap();
    assert_eq!((folded.0.depth, folded.1.map(|t| t.depth)), (2, Some(6)));
}
