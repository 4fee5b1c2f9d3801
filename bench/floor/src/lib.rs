//! The floor of the expansion benchmark: the five derives of tolvar-derive,
//! doing only the work that no derive can avoid. Each reads its input
//! through the compiler's token interface, as the real bridge does, and
//! builds exactly the output the real derive gives, with the same spans,
//! by replaying the core's answer recorded ahead of time (`bench/record`).
//! Nothing is parsed or generated.
//!
//! A definition's recording is found by the number its name ends with, as
//! the benchmark's generator names them.

use std::mem;
use std::slice;
use std::str;

use proc_macro::{
    token_stream, Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree,
};

#[repr(C, align(4))]
struct Aligned<T: ?Sized>(T);

static DATA: &Aligned<[u8]> = &Aligned(*include_bytes!(env!("TOLVAR_FLOOR_FILE")));

const KIND_IDENT: u32 = 0;
const KIND_PUNCT: u32 = 1;
const KIND_LITERAL: u32 = 2;
const KIND_OPEN: u32 = 3;
const KIND_CLOSE: u32 = 4;
const KIND_STRING_VALUE: u32 = 5;
const KIND_COPY: u32 = 6;
const CALL_SITE: u32 = u32::MAX;
const MAGIC: u32 = 0x464C_4F54;

#[proc_macro_derive(HasInterner, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn HasInterner(input: TokenStream) -> TokenStream {
    replay(0, input)
}

#[proc_macro_derive(Visit, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn Visit(input: TokenStream) -> TokenStream {
    replay(1, input)
}

#[proc_macro_derive(SuperVisit, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn SuperVisit(input: TokenStream) -> TokenStream {
    replay(2, input)
}

#[proc_macro_derive(Fold, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn Fold(input: TokenStream) -> TokenStream {
    replay(3, input)
}

#[proc_macro_derive(Zip, attributes(has_interner))]
#[allow(non_snake_case)]
pub fn Zip(input: TokenStream) -> TokenStream {
    replay(4, input)
}

/// What an input token stands for: a leaf to copy, or a group's span.
enum Original {
    Leaf(TokenTree),
    Span(Span),
}

impl Original {
    fn span(&self) -> Span {
        match self {
            Original::Leaf(tree) => tree.span(),
            Original::Span(span) => *span,
        }
    }
}

fn words() -> &'static [u32] {
    let bytes = &DATA.0;
    // SAFETY: the data is 4-aligned and every bit pattern is a valid u32.
    unsafe { slice::from_raw_parts(bytes.as_ptr() as *const u32, bytes.len() / 4) }
}

fn replay(derive: usize, input: TokenStream) -> TokenStream {
    let (originals, number) = walk(input);
    let words = words();
    if words.len() < 3 || words[0] != MAGIC {
        panic!("tolvar_floor: no recording; build with TOLVAR_FLOOR_DATA set");
    }
    let entries = words[1] as usize;
    let total_words = words[2] as usize;
    let index = number * 5 + derive;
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

/// The recorded records as a token stream, built the way the real bridge
/// builds its output.
fn rebuild(words: &[u32], text: &[u8], originals: &[Original]) -> TokenStream {
    struct Open {
        delimiter: Delimiter,
        span: Span,
        outer: Vec<TokenTree>,
    }
    fn close(open: Open, content: Vec<TokenTree>, into: &mut Vec<TokenTree>) {
        let mut group = Group::new(open.delimiter, content.into_iter().collect());
        group.set_span(open.span);
        into.push(TokenTree::Group(group));
    }
    let call_site = Span::call_site();
    let span_at = |id: u32| -> Span {
        if id == CALL_SITE {
            return call_site;
        }
        originals[id as usize].span()
    };
    let text = str::from_utf8(text).expect("recorded text is UTF-8");
    let text_at = |record: &[u32]| -> &str { &text[record[1] as usize..][..record[2] as usize] };

    let mut stack: Vec<Open> = Vec::new();
    let mut current: Vec<TokenTree> = Vec::new();
    for record in words.chunks_exact(4) {
        let kind = record[0] & 0xFF;
        let detail = (record[0] >> 8) & 0xFF;
        let ch = record[0] >> 16;
        let span = span_at(record[3]);
        match kind {
            KIND_IDENT => {
                let text = text_at(record);
                let ident = match text.strip_prefix("r#") {
                    Some(raw) => Ident::new_raw(raw, span),
                    None => Ident::new(text, span),
                };
                current.push(TokenTree::Ident(ident));
            }
            KIND_PUNCT => {
                let c = char::from_u32(ch).expect("recorded punctuation");
                let spacing = if detail == 1 {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                let mut punct = Punct::new(c, spacing);
                punct.set_span(span);
                current.push(TokenTree::Punct(punct));
            }
            KIND_LITERAL => {
                let mut literal: Literal = text_at(record).parse().expect("recorded literal");
                literal.set_span(span);
                current.push(TokenTree::Literal(literal));
            }
            KIND_STRING_VALUE => {
                let mut literal = Literal::string(text_at(record));
                literal.set_span(span);
                current.push(TokenTree::Literal(literal));
            }
            KIND_OPEN => stack.push(Open {
                delimiter: delimiter_of(detail),
                span,
                outer: mem::take(&mut current),
            }),
            KIND_CLOSE => {
                let mut open = stack.pop().expect("recorded groups are balanced");
                let content = mem::replace(&mut current, mem::take(&mut open.outer));
                close(open, content, &mut current);
            }
            KIND_COPY => match &originals[record[1] as usize] {
                Original::Leaf(tree) => current.push(tree.clone()),
                Original::Span(_) => panic!("tolvar_floor: a copy of a group"),
            },
            _ => panic!("tolvar_floor: unknown record kind {}", kind),
        }
    }
    current.into_iter().collect()
}

fn delimiter_of(code: u32) -> Delimiter {
    match code {
        0 => Delimiter::Parenthesis,
        1 => Delimiter::Brace,
        2 => Delimiter::Bracket,
        _ => Delimiter::None,
    }
}
