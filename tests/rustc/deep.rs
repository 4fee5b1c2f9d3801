//! Definitions nested as deep as rustc itself takes them, in each place where
//! a definition can nest, expand through every derive.
//!
//! Each case is expanded by rustc (parsing and macro expansion only: its
//! later passes take far less depth than its parser) first against derives
//! that expand to nothing, which shows that rustc takes the case at all, and
//! then against the real ones, which must expand it without a word. The
//! depths stay a little below what rustc takes with its default stack; Rust
//! 1.63 needs a larger one (`RUST_MIN_STACK`).

use std::fs;

use crate::json::Json;
use crate::{Outcome, Stage, Toolchain};

const DERIVES: &str = "#[derive(tolvar_derive::HasInterner, tolvar_derive::Visit, \
                       tolvar_derive::SuperVisit, tolvar_derive::Fold, tolvar_derive::Zip)]";

/// What the cases name, so that rustc finds every name in the expansion.
const PRELUDE: &str = "#![recursion_limit = \"4096\"]\n#![allow(unused_parens)]\n\
                       use tolvar_ir::interner::HasInterner;\n\
                       pub struct X;\npub struct V<T>(T);\n";

fn repeat(piece: &str, n: usize) -> String {
    piece.repeat(n)
}

/// A definition with the attribute, nesting `n` levels in one place.
fn with_attribute(
    before: &str,
    open: &str,
    middle: &str,
    close: &str,
    after: &str,
    n: usize,
) -> String {
    format!(
        "{}\n#[has_interner(X)]\n{}{}{}{}{}\n",
        DERIVES,
        before,
        repeat(open, n),
        middle,
        repeat(close, n),
        after
    )
}

struct Case {
    name: &'static str,
    levels: usize,
    source: String,
}

fn cases() -> Vec<Case> {
    let case = |name, levels, source| Case {
        name,
        levels,
        source,
    };
    let field = |open: &str, middle: &str, close: &str, n| {
        with_attribute("pub struct S(", open, middle, close, ");", n)
    };
    vec![
        case("parentheses", 10000, field("(", "u8", ")", 10000)),
        case("tuples", 10000, field("(", "u8", ",)", 10000)),
        case("arrays", 10000, field("[", "u8", "; 1]", 10000)),
        case("slices", 10000, field("[", "u8", "]", 10000)),
        case("generic arguments", 5000, field("V<", "u8", ">", 5000)),
        case(
            "bounds",
            5000,
            format!(
                "{}\npub struct S<T: HasInterner + {}u8{}>(T);\n",
                DERIVES,
                repeat("From<", 5000),
                repeat(">", 5000)
            ),
        ),
        case(
            "where-clauses",
            5000,
            with_attribute(
                "pub struct S<T> where ",
                "V<",
                "T",
                ">",
                ": Copy { t: T }",
                5000,
            ),
        ),
        case(
            "discriminant expressions",
            5000,
            with_attribute("pub enum E { A = ", "-", "1", "", ", B }", 5000),
        ),
        case(
            "groups in discriminants",
            1000,
            with_attribute("pub enum E { A = ", "(", "1", ")", ", B }", 1000),
        ),
        case(
            "invisible groups from macro_rules!",
            1000,
            format!(
                "macro_rules! nest {{\n\
                 ($t:ty; ) => {{ {}\n#[has_interner(X)]\npub struct S(pub $t); }};\n\
                 ($t:ty; x $($rest:tt)*) => {{ nest!(Vec<$t>; $($rest)*); }};\n\
                 }}\n\
                 nest!(u8; {});\n",
                DERIVES,
                repeat("x ", 1000)
            ),
        ),
    ]
}

fn errors(outcome: &Outcome) -> Vec<String> {
    outcome
        .diagnostics
        .iter()
        .filter(|d| d.get("level").and_then(Json::as_str) == Some("error"))
        .filter_map(|d| d.get("message").and_then(Json::as_str))
        .map(str::to_owned)
        .collect()
}

#[test]
fn definitions_as_deep_as_rustc_takes_expand() {
    let toolchain = Toolchain::find();
    let mut failures = Vec::new();
    for case in cases() {
        let file = toolchain.scratch().join(format!(
            "deep_{}.rs",
            case.name.replace(|c: char| !c.is_alphanumeric(), "_")
        ));
        let source = format!("{}{}", PRELUDE, case.source);
        fs::write(&file, source).unwrap();
        let theirs = toolchain.compile(&file, toolchain.inert_derives(), Stage::Expand);
        if theirs.failed {
            failures.push(format!(
                "{} ({} levels): rustc itself does not take the case; \
                 with a larger stack (RUST_MIN_STACK) it may:\n{}",
                case.name,
                case.levels,
                tail(&theirs.stderr)
            ));
            continue;
        }
        let ours = toolchain.compile(&file, toolchain.derives(), Stage::Expand);
        let expanded = fs::read_to_string(file.with_extension("expanded.rs")).unwrap_or_default();
        let items = expanded.matches("const _DERIVE_").count();
        if ours.failed || !errors(&ours).is_empty() || items != 5 {
            failures.push(format!(
                "{} ({} levels): {} of 5 items, errors {:?}\n{}",
                case.name,
                case.levels,
                items,
                errors(&ours),
                tail(&ours.stderr)
            ));
        }
    }
    assert!(failures.is_empty(), "{}", failures.join("\n\n"));
}

/// The end of a long report, which is where rustc says what went wrong.
fn tail(text: &str) -> &str {
    let start = text.len().saturating_sub(2000);
    let start = (start..text.len())
        .find(|&i| text.is_char_boundary(i))
        .unwrap_or(0);
    &text[start..]
}

/// An interner type nested as deep as the derives take the attribute's
/// argument: rustc's later passes, which never saw it as a type before the
/// derives wrote it, must compile every impl.
#[test]
fn the_deepest_interner_argument_compiles() {
    let toolchain = Toolchain::find();
    let levels = 255; // with the `X` inside, the limit of 256
    let source = format!(
        "use std::marker::PhantomData;\n\
         pub struct V<T>(PhantomData<T>);\n\
         impl<T> Clone for V<T> {{ fn clone(&self) -> Self {{ *self }} }}\n\
         impl<T> Copy for V<T> {{}}\n\
         impl<T> PartialEq for V<T> {{ fn eq(&self, _: &Self) -> bool {{ true }} }}\n\
         impl<T> Eq for V<T> {{}}\n\
         impl<T> std::fmt::Debug for V<T> {{\n\
             fn fmt(&self, f: &mut std::fmt::Formatter<'_>) -> std::fmt::Result {{ f.write_str(\"V\") }}\n\
         }}\n\
         impl<T> tolvar_ir::interner::Interner for V<T> {{}}\n\
         #[derive(Clone, Copy, PartialEq, Eq, Debug)]\n\
         pub struct X;\n\
         {}\n#[has_interner({}X{})]\npub struct S;\n",
        DERIVES,
        repeat("V<", levels),
        repeat(">", levels)
    );
    let file = toolchain.scratch().join("deepest_interner_argument.rs");
    fs::write(&file, source).unwrap();
    let ours = toolchain.compile(&file, toolchain.derives(), Stage::Check);
    assert!(
        !ours.failed,
        "{} levels: errors {:?}\n{}",
        levels,
        errors(&ours),
        tail(&ours.stderr)
    );
}
