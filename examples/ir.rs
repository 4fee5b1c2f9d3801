//! A small IR over `tolvar_ir`, showing what each derive gives it.
//!
//! Run it with `cargo run --example ir`. The IR's types come first, with
//! their derives and the few impls written by hand; then each derive has a
//! section of its own, and `main` runs them in turn.

use std::any::type_name;
use std::marker::PhantomData;

use tolvar_derive::{Fold, HasInterner, SuperVisit, Visit, Zip};
use tolvar_ir::fold::{Fold, Folder};
use tolvar_ir::interner::{HasInterner, Interner, TargetInterner};
use tolvar_ir::visit::{SuperVisit, Visit, VisitResult, Visitor};
use tolvar_ir::zip::{Zip, Zipper};
use tolvar_ir::{DebruijnIndex, Fallible, Leaf, NoSolution};

/// The interner most of this IR lives in.
#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct Arena;
impl Interner for Arena {}

/// A second interner, to show the interner following a type parameter.
#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct Scratch;
impl Interner for Scratch {}

/// Lets a fold move values from `Arena` into `Scratch`.
impl TargetInterner<Arena> for Scratch {}

/// A type of the IR, generic over its interner: the `I: Interner` parameter
/// is the interner.
#[derive(HasInterner, Visit, Fold, Zip, Debug)]
pub enum Ty<I: Interner> {
    /// A variable bound `.0` binders out.
    Var(u32),
    Apply(Apply<I>),
    Ref(Box<Ty<I>>),
}

#[derive(HasInterner, Visit, Fold, Zip, Debug)]
pub struct Apply<I: Interner> {
    pub name: String,
    pub args: Vec<Ty<I>>,
    pub interner: PhantomData<I>,
}

/// A value under `count` binders: the `T: HasInterner` parameter lends it
/// its interner.
///
/// `Zip` is written by hand below: the derive adds no `Zip` bound on `T`, so
/// the bare `value: T` could not zip.
#[derive(HasInterner, Visit, Fold, Debug)]
pub struct Binders<T: HasInterner> {
    pub count: usize,
    pub value: T,
}

impl<I: Interner, T: HasInterner<Interner = I> + Zip<I>> Zip<I> for Binders<T> {
    fn zip_with<'i, Z: Zipper<'i, I>>(zipper: &mut Z, a: &Self, b: &Self) -> Fallible<()>
    where
        I: 'i,
    {
        Zip::zip_with(zipper, &a.count, &b.count)?;
        Zip::zip_with(zipper, &a.value, &b.value)
    }
}

/// A goal, always in `Arena`: the attribute names the interner.
///
/// Its `Visit` is written by hand below; `SuperVisit` walks its fields.
#[derive(HasInterner, SuperVisit, Fold, Zip, Debug)]
#[has_interner(Arena)]
pub enum Goal {
    Implemented { trait_name: String, ty: Ty<Arena> },
    ForAll(Box<Binders<Goal>>),
    And(Box<Goal>, Box<Goal>),
    True,
}

/// A derived walk hands every field the depth it was given, so only a
/// hand-written one can tell that a `forall` puts its body one binder further in.
/// Every other variant is left to the derived `super_visit_with`, whose
/// fields come back here through their own `Visit`.
impl Visit<Arena> for Goal {
    fn visit_with<'i, R: VisitResult>(
        &self,
        visitor: &mut dyn Visitor<'i, Arena, Result = R>,
        outer_binder: DebruijnIndex,
    ) -> R
    // Repeated from the trait, which needs `'i` early-bound: without it the
    // impl does not match (E0195).
    where
        Arena: 'i,
    {
        match self {
            Goal::ForAll(binders) => binders.visit_with(visitor, outer_binder.shifted_in()),
            _ => self.super_visit_with(visitor, outer_binder),
        }
    }
}

fn apply<I: Interner>(name: &str, args: Vec<Ty<I>>) -> Ty<I> {
    Ty::Apply(Apply {
        name: name.to_owned(),
        args,
        interner: PhantomData,
    })
}

/// `forall<T> { Vec<T>: Clone and &T: Clone }`
fn sample_goal() -> Goal {
    let clone = |ty| {
        Box::new(Goal::Implemented {
            trait_name: "Clone".to_owned(),
            ty,
        })
    };
    Goal::ForAll(Box::new(Binders {
        count: 1,
        value: Goal::And(
            clone(apply("Vec", vec![Ty::Var(0)])),
            clone(Ty::Ref(Box::new(Ty::Var(0)))),
        ),
    }))
}

fn show_ty<I: Interner>(ty: &Ty<I>) -> String {
    match ty {
        Ty::Var(depth) => format!("^{}", depth),
        Ty::Ref(ty) => format!("&{}", show_ty(ty)),
        Ty::Apply(apply) if apply.args.is_empty() => apply.name.clone(),
        Ty::Apply(apply) => {
            let args: Vec<String> = apply.args.iter().map(show_ty).collect();
            format!("{}<{}>", apply.name, args.join(", "))
        }
    }
}

fn show_goal(goal: &Goal) -> String {
    match goal {
        Goal::Implemented { trait_name, ty } => format!("{}: {}", show_ty(ty), trait_name),
        Goal::ForAll(binders) => {
            format!(
                "forall[{}] {{ {} }}",
                binders.count,
                show_goal(&binders.value)
            )
        }
        Goal::And(a, b) => format!("{} and {}", show_goal(a), show_goal(b)),
        Goal::True => "true".to_owned(),
    }
}

/// `type_name` without the module paths.
fn short_name<T: ?Sized>() -> String {
    let full = type_name::<T>();
    let mut out = String::new();
    let mut word = String::new();
    let mut chars = full.chars().peekable();
    while let Some(c) = chars.next() {
        if c == ':' && chars.peek() == Some(&':') {
            chars.next();
            word.clear();
        } else if c.is_alphanumeric() || c == '_' {
            word.push(c);
        } else {
            out.push_str(&word);
            word.clear();
            out.push(c);
        }
    }
    out + &word
}

fn short_name_of<T>(_: &T) -> String {
    short_name::<T>()
}

fn interner_row<T: HasInterner>(how: &str) {
    println!(
        "  {:<22} {:<20} -> {}",
        short_name::<T>(),
        how,
        short_name::<T::Interner>()
    );
}

fn interner_of<T: HasInterner>(_: &T) -> String {
    short_name::<T::Interner>()
}

fn has_interner_section() {
    println!("HasInterner: the interner each type belongs to");
    interner_row::<Goal>("#[has_interner]");
    interner_row::<Ty<Arena>>("I: Interner");
    interner_row::<Ty<Scratch>>("I: Interner");
    interner_row::<Apply<Scratch>>("I: Interner");
    interner_row::<Binders<Goal>>("T: HasInterner");
    interner_row::<Binders<Ty<Scratch>>>("T: HasInterner");

    let goal = sample_goal();
    println!(
        "  the goal `{}` is in {}",
        show_goal(&goal),
        interner_of(&goal)
    );
}

/// A leaf as the IR's printer shows it.
fn show_leaf(leaf: Leaf<'_>) -> String {
    match leaf {
        Leaf::U32(depth) => format!("^{}", depth),
        Leaf::Usize(n) => n.to_string(),
        Leaf::Bool(b) => b.to_string(),
        Leaf::Str(name) => name.to_owned(),
    }
}

/// Writes down the variables and names of a walk, in the order it meets
/// them; binder counts are left out.
struct Leaves(Vec<String>);

impl<'i, I: Interner> Visitor<'i, I> for Leaves {
    type Result = ();

    fn visit_leaf(&mut self, leaf: Leaf<'_>, _: DebruijnIndex) {
        if let Leaf::U32(_) | Leaf::Str(_) = leaf {
            self.0.push(show_leaf(leaf));
        }
    }
}

/// The result of a search: the walk stops as soon as it holds something.
struct Found(Option<u32>);

impl VisitResult for Found {
    fn new() -> Self {
        Found(None)
    }

    fn combine(self, other: Self) -> Self {
        Found(self.0.or(other.0))
    }

    fn return_early(&self) -> bool {
        self.0.is_some()
    }
}

/// Looks for the first variable, writing down every leaf it is shown.
struct FirstVar(Vec<String>);

impl<'i, I: Interner> Visitor<'i, I> for FirstVar {
    type Result = Found;

    fn visit_leaf(&mut self, leaf: Leaf<'_>, _: DebruijnIndex) -> Found {
        self.0.push(show_leaf(leaf));
        match leaf {
            Leaf::U32(depth) => Found(Some(depth)),
            _ => Found(None),
        }
    }
}

fn first_var(goal: &Goal) -> String {
    let mut search = FirstVar(Vec::new());
    let found = match goal.visit_with(&mut search, DebruijnIndex::INNERMOST) {
        Found(Some(depth)) => format!("^{}", depth),
        Found(None) => "none".to_owned(),
    };
    format!("{}, having seen {}", found, search.0.join(", "))
}

fn visit_section() {
    let goal = sample_goal();
    println!("Visit: walking `{}`", show_goal(&goal));
    let mut leaves = Leaves(Vec::new());
    goal.visit_with(&mut leaves, DebruijnIndex::INNERMOST);
    println!(
        "  its variables and names, in order: {}",
        leaves.0.join(", ")
    );
    println!(
        "  the first variable: {} (the walk stops there)",
        first_var(&goal)
    );

    let no_vars = Goal::Implemented {
        trait_name: "Clone".to_owned(),
        ty: apply("Vec", vec![apply("String", vec![])]),
    };
    println!(
        "  the same in `{}`: {}",
        show_goal(&no_vars),
        first_var(&no_vars)
    );
}

/// Tells each variable bound or free by the depth it is met at: `^d` under
/// `n` binders refers to one of them when `d < n`.
struct BoundOrFree(Vec<String>);

impl<'i, I: Interner> Visitor<'i, I> for BoundOrFree {
    type Result = ();

    fn visit_leaf(&mut self, leaf: Leaf<'_>, outer_binder: DebruijnIndex) {
        if let Leaf::U32(depth) = leaf {
            let kind = if depth < outer_binder.depth() {
                "bound"
            } else {
                "free"
            };
            self.0.push(format!("^{} {}", depth, kind));
        }
    }
}

fn super_visit_section() {
    let goal = sample_goal();
    println!("SuperVisit: the variables of `{}`", show_goal(&goal));

    let mut by_visit = BoundOrFree(Vec::new());
    goal.visit_with(&mut by_visit, DebruijnIndex::INNERMOST);
    println!(
        "  visit_with, written by hand, steps in at the forall: {}",
        by_visit.0.join(", ")
    );

    let mut by_super = BoundOrFree(Vec::new());
    goal.super_visit_with(&mut by_super, DebruijnIndex::INNERMOST);
    println!(
        "  super_visit_with, derived, only walks the fields:    {}",
        by_super.0.join(", ")
    );
}

/// Shifts every variable by `.0` binders, and fails on one that would leave
/// the outermost binder. Meant for a `Ty`, which has no binders: a derived
/// fold, like `Goal`'s, does not step in at a `forall`.
struct Shift(i64);

impl<'i, I: Interner> Folder<'i, I> for Shift {
    fn fold_u32(&mut self, depth: u32, _: DebruijnIndex) -> Fallible<u32> {
        u32::try_from(i64::from(depth) + self.0).map_err(|_| NoSolution)
    }
}

/// Renames by a table, keeping the names it does not list.
struct Rename(&'static [(&'static str, &'static str)]);

impl<'i, I: Interner> Folder<'i, I> for Rename {
    fn fold_string(&mut self, name: &str, _: DebruijnIndex) -> Fallible<String> {
        let renamed = self.0.iter().find(|(from, _)| *from == name);
        Ok(renamed.map_or(name, |(_, to)| to).to_owned())
    }
}

/// Keeps every leaf: folding with it only moves a value into `Scratch`.
struct IntoScratch;

impl<'i> Folder<'i, Arena, Scratch> for IntoScratch {}

/// A type followed by the type of its value, interner and all.
fn ty_and_type<I: Interner>(ty: &Ty<I>) -> String {
    format!("{}: {}", show_ty(ty), short_name_of(ty))
}

fn binders_and_type<I: Interner>(binders: &Binders<Ty<I>>) -> String {
    let shown = format!("forall[{}] {}", binders.count, show_ty(&binders.value));
    format!("{}: {}", shown, short_name_of(binders))
}

fn show_fallible<T>(folded: Fallible<T>, show: impl Fn(&T) -> String) -> String {
    match folded {
        Ok(value) => show(&value),
        Err(NoSolution) => "NoSolution".to_owned(),
    }
}

fn fold_row(what: &str, before: String, after: String) {
    println!("  {:<16}{}", format!("{}:", what), before);
    println!("  {:>16}{}", "-> ", after);
}

fn fold_section() {
    println!("Fold: rebuilding a value from its folded leaves");
    let top = DebruijnIndex::INNERMOST;
    let ty: Ty<Arena> = apply("Result", vec![Ty::Var(0), Ty::Ref(Box::new(Ty::Var(1)))]);
    for amount in [1, -1] {
        let shifted = Fold::<Arena>::fold_with(&ty, &mut Shift(amount), top);
        fold_row(
            &format!("shifted by {}", amount),
            show_ty(&ty),
            show_fallible(shifted, show_ty),
        );
    }

    let goal = sample_goal();
    let mut rename = Rename(&[("Vec", "List"), ("Clone", "Copy")]);
    let renamed = Fold::<Arena>::fold_with(&goal, &mut rename, top);
    fold_row(
        "renamed",
        show_goal(&goal),
        show_fallible(renamed, show_goal),
    );

    // The result is the same type over the target interner.
    let moved: Fallible<Ty<Scratch>> =
        Fold::<Arena, Scratch>::fold_with(&ty, &mut IntoScratch, top);
    fold_row(
        "into Scratch",
        ty_and_type(&ty),
        show_fallible(moved, ty_and_type),
    );
    let binders = Binders {
        count: 1,
        value: apply("Vec", vec![Ty::<Arena>::Var(0)]),
    };
    let moved = Fold::<Arena, Scratch>::fold_with(&binders, &mut IntoScratch, top);
    fold_row(
        "into Scratch",
        binders_and_type(&binders),
        show_fallible(moved, binders_and_type),
    );
}

/// Writes down each pair of leaves it is handed. Two leaves zip when they
/// are equal, or when both are variables and `any_var` is set.
#[derive(Default)]
struct Pairs {
    any_var: bool,
    seen: Vec<String>,
}

impl<'i> Zipper<'i, Arena> for Pairs {
    fn zip_leaves(&mut self, a: Leaf<'_>, b: Leaf<'_>) -> Fallible<()> {
        self.seen.push(format!("{}={}", show_leaf(a), show_leaf(b)));
        match (a, b) {
            (Leaf::U32(_), Leaf::U32(_)) if self.any_var => Ok(()),
            _ if a == b => Ok(()),
            _ => Err(NoSolution),
        }
    }
}

fn zip_row<T: Zip<Arena>>(mut zipper: Pairs, a: &T, b: &T, show: fn(&T) -> String) {
    let zipped = match Zip::zip_with(&mut zipper, a, b) {
        Ok(()) => "Ok",
        Err(NoSolution) => "NoSolution",
    };
    let how = if zipper.any_var {
        ", any two variables zipping"
    } else {
        ""
    };
    println!("  {} ~ {}{}", show(a), show(b), how);
    if zipper.seen.is_empty() {
        println!("    {}, pairing no leaves", zipped);
    } else {
        println!("    {}, pairing {}", zipped, zipper.seen.join(" "));
    }
}

fn zip_section() {
    println!("Zip: walking two values side by side");
    let strict = Pairs::default;
    let any_var = || Pairs {
        any_var: true,
        ..Pairs::default()
    };
    let vec = |ty| apply("Vec", vec![ty]);
    zip_row(strict(), &vec(Ty::Var(0)), &vec(Ty::Var(0)), show_ty);
    zip_row(strict(), &vec(Ty::Var(0)), &vec(Ty::Var(1)), show_ty);
    zip_row(any_var(), &vec(Ty::Var(0)), &vec(Ty::Var(1)), show_ty);
    // Different variants never zip; the zipper is not even asked.
    let reference = Ty::Ref(Box::new(Ty::Var(0)));
    zip_row(strict(), &vec(Ty::Var(0)), &reference, show_ty);

    let implemented = |trait_name: &str| Goal::Implemented {
        trait_name: trait_name.to_owned(),
        ty: vec(Ty::Var(0)),
    };
    let goal = sample_goal();
    zip_row(strict(), &goal, &sample_goal(), show_goal);
    zip_row(
        strict(),
        &implemented("Clone"),
        &implemented("Copy"),
        show_goal,
    );
    zip_row(strict(), &goal, &Goal::True, show_goal);
}

fn main() {
    let sections: &[fn()] = &[
        has_interner_section,
        visit_section,
        super_visit_section,
        fold_section,
        zip_section,
    ];
    for (i, section) in sections.iter().enumerate() {
        if i > 0 {
            println!();
        }
        section();
    }
}
