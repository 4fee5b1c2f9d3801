//! `#[derive(Zip)]` through the real compiler: two values zip field by field
//! when their variants match, and never when they differ.

mod common;

use std::marker::PhantomData;

use common::{Arena, Other};
use tolvar_derive::{HasInterner, Zip};
use tolvar_ir::interner::{HasInterner, Interner};
use tolvar_ir::zip::{Zip, Zipper};
use tolvar_ir::{Fallible, Leaf, NoSolution};

#[derive(Zip, Debug)]
#[has_interner(Arena)]
enum Expr {
    Lit(u32, bool),
    Call { name: String, args: Vec<Expr> },
    Boxed(Box<Expr>, Option<u32>),
    Hole,
    Nothing,
}

#[derive(Zip, Debug)]
#[has_interner(Arena)]
struct Named {
    first: usize,
    second: Expr,
}

#[derive(Zip)]
#[has_interner(Arena)]
struct Unit;

#[derive(Zip)]
#[has_interner(Arena)]
enum Never {}

#[derive(Zip, Debug)]
enum Typed<I: Interner> {
    Depth(usize),
    Marker(PhantomData<I>),
}

/// A field type that zips in any interner, whatever its parameter.
#[derive(Debug)]
struct Tag<T>(u32, PhantomData<T>);
impl<I: Interner, T> Zip<I> for Tag<T> {
    fn zip_with<'i, Z: Zipper<'i, I>>(zipper: &mut Z, a: &Self, b: &Self) -> Fallible<()>
    where
        I: 'i,
    {
        Zip::zip_with(zipper, &a.0, &b.0)
    }
}

/// By a `HasInterner` parameter: zips in that parameter's interner.
#[derive(Zip, Debug)]
struct Held<T: HasInterner> {
    count: usize,
    tag: Tag<T>,
}

#[derive(HasInterner, Debug)]
#[has_interner(Arena)]
struct InArena;

/// Zips by the default rule: equal leaves zip.
struct Strict;
impl<'i, I: Interner> Zipper<'i, I> for Strict {}

/// Lets any two leaves zip, so only the shapes are compared.
struct AnyLeaves;
impl<'i, I: Interner> Zipper<'i, I> for AnyLeaves {
    fn zip_leaves(&mut self, _: Leaf<'_>, _: Leaf<'_>) -> Fallible<()> {
        Ok(())
    }
}

/// Writes down each pair of leaves and zips them by the default rule.
struct Pairs(Vec<String>);
impl<'i> Zipper<'i, Arena> for Pairs {
    fn zip_leaves(&mut self, a: Leaf<'_>, b: Leaf<'_>) -> Fallible<()> {
        self.0.push(format!("{:?}={:?}", a, b));
        if a == b {
            Ok(())
        } else {
            Err(NoSolution)
        }
    }
}

fn call(name: &str, args: Vec<Expr>) -> Expr {
    Expr::Call {
        name: name.into(),
        args,
    }
}

fn zip<T: Zip<Arena>, Z: for<'i> Zipper<'i, Arena>>(zipper: &mut Z, a: &T, b: &T) -> Fallible<()> {
    Zip::zip_with(zipper, a, b)
}

#[test]
fn zips_matching_variants_field_by_field() {
    let boxed = |e, o| Expr::Boxed(Box::new(e), o);
    // (a, b, zipped by default, zipped when any leaves zip)
    let cases: Vec<(Expr, Expr, bool, bool)> = vec![
        (Expr::Hole, Expr::Hole, true, true),
        (Expr::Lit(1, true), Expr::Lit(1, true), true, true),
        (Expr::Lit(1, true), Expr::Lit(2, true), false, true),
        (Expr::Lit(1, true), Expr::Lit(1, false), false, true),
        (call("f", vec![]), call("g", vec![]), false, true),
        (
            call("f", vec![Expr::Lit(1, true)]),
            call("f", vec![Expr::Lit(1, true)]),
            true,
            true,
        ),
        (
            call("f", vec![Expr::Hole]),
            call("f", vec![Expr::Hole, Expr::Hole]),
            false,
            false,
        ),
        (
            boxed(Expr::Hole, Some(1)),
            boxed(Expr::Hole, Some(2)),
            false,
            true,
        ),
        (
            boxed(Expr::Hole, None),
            boxed(Expr::Hole, Some(1)),
            false,
            false,
        ),
        (
            boxed(Expr::Hole, None),
            boxed(Expr::Nothing, None),
            false,
            false,
        ),
    ];
    for (a, b, by_default, by_any) in cases {
        let expected = |zips: bool| if zips { Ok(()) } else { Err(NoSolution) };
        assert_eq!(
            zip(&mut Strict, &a, &b),
            expected(by_default),
            "{:?} {:?}",
            a,
            b
        );
        assert_eq!(
            zip(&mut AnyLeaves, &a, &b),
            expected(by_any),
            "{:?} {:?}",
            a,
            b
        );
        // Zipping is symmetric in its shapes.
        assert_eq!(
            zip(&mut AnyLeaves, &b, &a),
            expected(by_any),
            "{:?} {:?}",
            b,
            a
        );
    }
}

#[test]
fn never_zips_different_variants() {
    let variants = [
        Expr::Lit(0, false),
        call("", vec![]),
        Expr::Boxed(Box::new(Expr::Hole), None),
        Expr::Hole,
        Expr::Nothing,
    ];
    for (i, a) in variants.iter().enumerate() {
        for (j, b) in variants.iter().enumerate() {
            let expected = if i == j { Ok(()) } else { Err(NoSolution) };
            assert_eq!(zip(&mut AnyLeaves, a, b), expected, "{:?} {:?}", a, b);
        }
    }
    let depth = Typed::<Other>::Depth(1);
    let marker = Typed::<Other>::Marker(PhantomData);
    for (a, b, expected) in [
        (&depth, &depth, Ok(())),
        (&marker, &marker, Ok(())),
        (&depth, &marker, Err(NoSolution)),
        (&marker, &depth, Err(NoSolution)),
    ] {
        assert_eq!(
            Zip::<Other>::zip_with(&mut Strict, a, b),
            expected,
            "{:?} {:?}",
            a,
            b
        );
    }
}

#[test]
fn zips_fields_in_order_and_stops_at_the_first_mismatch() {
    let a = Named {
        first: 1,
        second: Expr::Lit(2, true),
    };
    // (b, the pairs handed to the zipper)
    let cases = [
        (
            Named {
                first: 1,
                second: Expr::Lit(2, true),
            },
            vec![
                "Usize(1)=Usize(1)",
                "U32(2)=U32(2)",
                "Bool(true)=Bool(true)",
            ],
        ),
        (
            Named {
                first: 9,
                second: Expr::Lit(2, true),
            },
            vec!["Usize(1)=Usize(9)"],
        ),
        (
            Named {
                first: 1,
                second: Expr::Lit(3, true),
            },
            vec!["Usize(1)=Usize(1)", "U32(2)=U32(3)"],
        ),
        (
            Named {
                first: 1,
                second: Expr::Hole,
            },
            vec!["Usize(1)=Usize(1)"],
        ),
    ];
    for (b, pairs) in cases {
        let mut zipper = Pairs(Vec::new());
        let result = zip(&mut zipper, &a, &b);
        assert_eq!(result.is_ok(), pairs.len() == 3, "{:?}", b);
        assert_eq!(zipper.0, pairs, "{:?}", b);
    }
}

#[test]
fn units_always_zip() {
    assert_eq!(zip(&mut Strict, &Unit, &Unit), Ok(()));
    fn implements<T: Zip<Arena>>() {}
    implements::<Never>();
}

#[test]
fn zips_in_the_interner_of_a_has_interner_parameter() {
    let held = |count, tag| Held::<InArena> {
        count,
        tag: Tag(tag, PhantomData),
    };
    let mut zipper = Pairs(Vec::new());
    assert_eq!(zip(&mut zipper, &held(1, 2), &held(1, 2)), Ok(()));
    assert_eq!(zipper.0, vec!["Usize(1)=Usize(1)", "U32(2)=U32(2)"]);
    assert_eq!(zip(&mut Strict, &held(1, 2), &held(1, 3)), Err(NoSolution));
    assert_eq!(zip(&mut Strict, &held(0, 2), &held(1, 2)), Err(NoSolution));
}
