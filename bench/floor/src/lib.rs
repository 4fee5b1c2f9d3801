//! The floor of the expansion benchmark: the five derives of tolvar-derive,
//! doing only the work that no derive can avoid. Each reads its input
//! through the compiler's token interface, as the real bridge does, and
//! builds exactly the output the real derive gives, with the same spans,
//! by replaying the core's answer recorded ahead of time (`bench/record`)
//! through the real bridge's own code (`src/records.rs`). Nothing is parsed
//! or generated.
//!
//! A definition's recording is found by the number its name ends with, as
//! the benchmark's generator names them.

use std::slice;

use proc_macro::{token_stream, Span, TokenStream, TokenTree};

/// The tables tolvar-derive and the core share, from the core's `.def` files.
#[allow(dead_code)]
mod tables {
    include!(concat!(env!("OUT_DIR"), "/tables.rs"));
}
/// tolvar-derive's own way from output records to tokens.
#[path = "../../../src/records.rs"]
mod records;

use records::{rebuild, Original};
use tables::{Derive, DERIVE_COUNT};

#[repr(C, align(4))]
struct Aligned<T: ?Sized>(T);

static DATA: &Aligned<[u8]> = &Aligned(*include_bytes!(env!("TOLVAR_FLOOR_FILE")));

const MAGIC: u32 = 0x464C_4F54;

#[proc_macro_derive(HasInterner, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn HasInterner(input: TokenStream) -> TokenStream {
    replay(Derive::HasInterner, input)
}

#[proc_macro_derive(Visit, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn Visit(input: TokenStream) -> TokenStream {
    replay(Derive::Visit, input)
}

#[proc_macro_derive(SuperVisit, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn SuperVisit(input: TokenStream) -> TokenStream {
    replay(Derive::SuperVisit, input)
}

#[proc_macro_derive(Fold, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn Fold(input: TokenStream) -> TokenStream {
    replay(Derive::Fold, input)
}

#[proc_macro_derive(Zip, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn Zip(input: TokenStream) -> TokenStream {
    replay(Derive::Zip, input)
}

fn words() -> &'static [u32] {
    let bytes = &DATA.0;
    // SAFETY: the data is 4-aligned and every bit pattern is a valid u32.
    unsafe { slice::from_raw_parts(bytes.as_ptr() as *const u32, bytes.len() / 4) }
}

fn replay(derive: Derive, input: TokenStream) -> TokenStream {
    let (originals, number) = walk(input);
    let words = words();
    if words.len() < 3 || words[0] != MAGIC {
        panic!("tolvar_floor: no recording; build with TOLVAR_FLOOR_DATA set");
    }
    let entries = words[1] as usize;
    let total_words = words[2] as usize;
    let index = number * DERIVE_COUNT + derive as usize;
    if index >= entries {
        panic!("tolvar_floor: no recording of definition {}", number);
    }
    let entry = &words[3 + index * 5..3 + index * 5 + 5];
    if entry[4] as usize != originals.len() {
        panic!(
            "tolvar_floor: definition {} has {} tokens, its recording {}",
            number,
            originals.len(),
            entry[4]
        );
    }
    let records_at = 3 + entries * 5;
    let records = &words[records_at + entry[0] as usize..][..entry[1] as usize];
    let text_at = (records_at + total_words) * 4;
    let text = &DATA.0[text_at + entry[2] as usize..][..entry[3] as usize];
    rebuild(records, text, &originals)
}

/// The input's tokens in the order the real bridge numbers them, and the
/// number the definition's name ends with.
fn walk(input: TokenStream) -> (Vec<Original>, usize) {
    let mut originals = Vec::new();
    let mut number = None;
    let mut after_keyword = false;
    let mut stack: Vec<(token_stream::IntoIter, Option<Span>)> = vec![(input.into_iter(), None)];
    loop {
        let top = stack.len() == 1;
        let next = match stack.last_mut() {
            Some((tokens, _)) => tokens.next(),
            None => break,
        };
        match next {
            Some(TokenTree::Group(group)) => {
                originals.push(Original::Span(group.span()));
                stack.push((group.stream().into_iter(), Some(group.span_close())));
            }
            Some(TokenTree::Ident(ident)) => {
                if top && number.is_none() {
                    let text = ident.to_string();
                    if after_keyword {
                        number = Some(trailing_number(&text));
                    }
                    after_keyword = text == "struct" || text == "enum";
                }
                originals.push(Original::Leaf(TokenTree::Ident(ident)));
            }
            Some(tree) => originals.push(Original::Leaf(tree)),
            None => {
                if let Some((_, Some(close))) = stack.pop() {
                    originals.push(Original::Span(close));
                }
            }
        }
    }
    let number = number.unwrap_or_else(|| panic!("tolvar_floor: no definition name"));
    (originals, number)
}

fn trailing_number(name: &str) -> usize {
    let digits = name.trim_start_matches(|c: char| !c.is_ascii_digit());
    digits
        .parse()
        .unwrap_or_else(|_| panic!("tolvar_floor: `{}` ends in no number", name))
}
