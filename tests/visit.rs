//! `#[derive(Visit)]` and `#[derive(SuperVisit)]` through the real compiler:
//! every field is visited in order, results are combined, and the walk stops
//! as soon as the result asks to.

mod common;

use std::marker::PhantomData;

use common::{Arena, Other};
use tolvar_derive::{HasInterner, SuperVisit, Visit};
use tolvar_ir::interner::{HasInterner, Interner};
use tolvar_ir::visit::{SuperVisit, Visit, VisitResult, Visitor};
use tolvar_ir::{DebruijnIndex, Leaf};

#[derive(Visit, SuperVisit, HasInterner, Debug)]
#[has_interner(Arena)]
enum Expr {
    Lit(u32, bool),
    Call { name: String, args: Vec<Expr> },
    Boxed(Box<Expr>, Option<u32>),
    Hole,
}

#[derive(Visit, SuperVisit, Debug)]
#[has_interner(Arena)]
struct Named {
    first: usize,
    second: Expr,
    third: bool,
}

#[derive(Visit, SuperVisit, Debug)]
#[has_interner(Arena)]
struct Tuple(String, u32);

#[derive(Visit, SuperVisit, Debug)]
#[has_interner(Arena)]
struct Unit;

mod empty {
    use super::*;

    // With no variants the body after the empty match is unreachable; the
    // emitted item must keep that from warning.
    #[derive(Visit, SuperVisit)]
    #[has_interner(Arena)]
    pub enum Never {}
}

#[derive(Visit, SuperVisit, Debug)]
struct Wrap<T: HasInterner>(T, Vec<T>);

#[derive(Visit, SuperVisit, HasInterner, Debug)]
struct Typed<I: Interner> {
    depth: usize,
    interner: PhantomData<I>,
}

/// Writes down every leaf with the depth it was shown at.
struct Recorder(Vec<String>);

impl<'i, I: Interner> Visitor<'i, I> for Recorder {
    type Result = ();
    fn visit_leaf(&mut self, leaf: Leaf<'_>, outer_binder: DebruijnIndex) {
        self.0.push(format!("{:?}@{}", leaf, outer_binder.depth()));
    }
}

fn visited<I: Interner, T: Visit<I> + SuperVisit<I>>(value: &T, depth: u32) -> Vec<String> {
    let mut recorder = Recorder(Vec::new());
    value.visit_with(&mut recorder, DebruijnIndex::new(depth));
    let mut again = Recorder(Vec::new());
    value.super_visit_with(&mut again, DebruijnIndex::new(depth));
    assert_eq!(recorder.0, again.0, "Visit and SuperVisit differ");
    recorder.0
}

fn lit(n: u32, b: bool) -> Vec<String> {
    vec![format!("U32({})@0", n), format!("Bool({})@0", b)]
}

fn s(text: &str) -> String {
    text.to_owned()
}

fn call(name: &str, args: Vec<Expr>) -> Expr {
    Expr::Call {
        name: name.into(),
        args,
    }
}

#[test]
fn visits_every_field_in_order() {
    let cases: Vec<(Expr, Vec<String>)> = vec![
        (Expr::Hole, vec![]),
        (Expr::Lit(7, false), lit(7, false)),
        (
            call(
                "f",
                vec![Expr::Lit(1, true), Expr::Hole, Expr::Lit(2, false)],
            ),
            [vec![s("Str(\"f\")@0")], lit(1, true), lit(2, false)].concat(),
        ),
        (
            Expr::Boxed(Box::new(Expr::Lit(3, true)), Some(4)),
            [lit(3, true), vec![s("U32(4)@0")]].concat(),
        ),
        (Expr::Boxed(Box::new(Expr::Hole), None), vec![]),
    ];
    for (expr, expected) in cases {
        assert_eq!(visited(&expr, 0), expected, "{:?}", expr);
    }

    let named = Named {
        first: 1,
        second: Expr::Lit(2, true),
        third: false,
    };
    assert_eq!(
        visited(&named, 0),
        [
            vec![s("Usize(1)@0")],
            lit(2, true),
            vec![s("Bool(false)@0")]
        ]
        .concat()
    );
    assert_eq!(
        visited(&Tuple("t".into(), 9), 0),
        vec!["Str(\"t\")@0", "U32(9)@0"]
    );
    assert_eq!(visited(&Unit, 0), Vec::<String>::new());
}

#[test]
fn passes_the_outer_binder_down_unchanged() {
    let expr = call("g", vec![Expr::Lit(1, true)]);
    assert_eq!(
        visited(&expr, 3),
        vec!["Str(\"g\")@3", "U32(1)@3", "Bool(true)@3"]
    );
}

#[test]
fn takes_the_interner_from_the_parameter() {
    let wrap = Wrap(Expr::Lit(1, true), vec![Expr::Hole, Expr::Lit(2, false)]);
    assert_eq!(visited(&wrap, 0), [lit(1, true), lit(2, false)].concat());

    // The same generic type visited in two interners.
    let in_arena = Typed::<Arena> {
        depth: 5,
        interner: PhantomData,
    };
    let in_other = Typed::<Other> {
        depth: 6,
        interner: PhantomData,
    };
    assert_eq!(visited(&in_arena, 1), vec!["Usize(5)@1"]);
    assert_eq!(visited(&in_other, 2), vec!["Usize(6)@2"]);
    assert_eq!(visited(&Wrap(in_other, vec![]), 0), vec!["Usize(6)@0"]);
}

/// Counts the leaves: shows whether results are combined or overwritten.
struct Count(usize);
impl VisitResult for Count {
    fn new() -> Self {
        Count(0)
    }
    fn combine(self, other: Self) -> Self {
        Count(self.0 + other.0)
    }
    fn return_early(&self) -> bool {
        false
    }
}

struct Counter;
impl<'i> Visitor<'i, Arena> for Counter {
    type Result = Count;
    fn visit_leaf(&mut self, _: Leaf<'_>, _: DebruijnIndex) -> Count {
        Count(1)
    }
}

#[test]
fn combines_the_results_of_all_fields() {
    let cases = [
        (Expr::Hole, 0),
        (Expr::Lit(1, true), 2),
        (call("f", vec![Expr::Lit(1, true), Expr::Hole]), 3),
        (Expr::Boxed(Box::new(Expr::Lit(1, true)), Some(2)), 3),
    ];
    for (expr, leaves) in cases {
        let by_visit = expr.visit_with(&mut Counter, DebruijnIndex::INNERMOST).0;
        let by_super = expr
            .super_visit_with(&mut Counter, DebruijnIndex::INNERMOST)
            .0;
        assert_eq!((by_visit, by_super), (leaves, leaves), "{:?}", expr);
    }
}

/// Stops the walk at the leaf it is looking for.
struct Find<'a> {
    target: Leaf<'a>,
    seen: Vec<String>,
}

struct Found(bool);
impl VisitResult for Found {
    fn new() -> Self {
        Found(false)
    }
    fn combine(self, other: Self) -> Self {
        Found(self.0 || other.0)
    }
    fn return_early(&self) -> bool {
        self.0
    }
}

impl<'a, 'i> Visitor<'i, Arena> for Find<'a> {
    type Result = Found;
    fn visit_leaf(&mut self, leaf: Leaf<'_>, _: DebruijnIndex) -> Found {
        self.seen.push(format!("{:?}", leaf));
        Found(leaf == self.target)
    }
}

#[test]
fn stops_as_soon_as_the_result_says_so() {
    let expr = Named {
        first: 1,
        second: call("f", vec![Expr::Lit(2, true), Expr::Lit(3, false)]),
        third: true,
    };
    // (the leaf looked for, what is seen before the walk stops)
    let cases: Vec<(Leaf<'static>, Vec<&str>)> = vec![
        (Leaf::Usize(1), vec!["Usize(1)"]),
        (Leaf::Str("f"), vec!["Usize(1)", "Str(\"f\")"]),
        (
            Leaf::Bool(true),
            vec!["Usize(1)", "Str(\"f\")", "U32(2)", "Bool(true)"],
        ),
        (
            Leaf::U32(99),
            vec![
                "Usize(1)",
                "Str(\"f\")",
                "U32(2)",
                "Bool(true)",
                "U32(3)",
                "Bool(false)",
                "Bool(true)",
            ],
        ),
    ];
    for (target, seen) in cases {
        let found = target != Leaf::U32(99);
        let mut find = Find {
            target,
            seen: Vec::new(),
        };
        assert_eq!(
            expr.visit_with(&mut find, DebruijnIndex::INNERMOST).0,
            found
        );
        assert_eq!(find.seen, seen, "looking for {:?}", target);

        let mut find = Find {
            target,
            seen: Vec::new(),
        };
        assert_eq!(
            expr.super_visit_with(&mut find, DebruijnIndex::INNERMOST).0,
            found
        );
        assert_eq!(find.seen, seen, "looking for {:?} by SuperVisit", target);
    }
}

#[test]
fn an_empty_enum_still_implements_both() {
    fn implements<T: Visit<Arena> + SuperVisit<Arena>>() {}
    implements::<empty::Never>();
}
