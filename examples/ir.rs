//! A small IR over `tolvar_ir`, showing what each derive gives it.
//!
//! Run it with `cargo run --example ir`. Each derive has a section of its
//! own below; `main` runs them in turn.

use std::any::type_name;
use std::marker::PhantomData;

use tolvar_derive::HasInterner;
use tolvar_ir::interner::{HasInterner, Interner};

/// The interner most of this IR lives in.
#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct Arena;
impl Interner for Arena {}

/// A second interner, to show the interner following a type parameter.
#[derive(Copy, Clone, Debug, PartialEq, Eq)]
pub struct Scratch;
impl Interner for Scratch {}

/// A type of the IR, generic over its interner: the `I: Interner` parameter
/// is the interner.
#[derive(HasInterner, Debug)]
pub enum Ty<I: Interner> {
    /// A variable bound `.0` binders out.
    Var(u32),
    Apply(Apply<I>),
    Ref(Box<Ty<I>>),
}

#[derive(HasInterner, Debug)]
pub struct Apply<I: Interner> {
    pub name: String,
    pub args: Vec<Ty<I>>,
    pub interner: PhantomData<I>,
}

/// A value under `count` binders: the `T: HasInterner` parameter lends it
/// its interner.
#[derive(HasInterner, Debug)]
pub struct Binders<T: HasInterner> {
    pub count: usize,
    pub value: T,
}

/// A goal, always in `Arena`: the attribute names the interner.
#[derive(HasInterner, Debug)]
#[has_interner(Arena)]
pub enum Goal {
    Implemented { trait_name: String, ty: Ty<Arena> },
    ForAll(Box<Binders<Goal>>),
    And(Box<Goal>, Box<Goal>),
    True,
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

fn main() {
    let sections: &[fn()] = &[has_interner_section];
    for (i, section) in sections.iter().enumerate() {
        if i > 0 {
            println!();
        }
        section();
    }
}
