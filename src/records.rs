//! The core's output records as a token stream. The benchmark's floor
//! (bench/floor) builds its output with this very module, so that it cannot
//! measure another way of building it than the product's.
//!
//! An output record is four words: word 0 is `kind | detail << 8 | ch << 16`,
//! words 1 and 2 the offset and length of a text in the text blob (or, for a
//! copy, the input record to clone), word 3 a span id, which is the index of
//! an input record or the call site.

use std::mem;
use std::str;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::tables::{
    DELIMITER_BRACE, DELIMITER_BRACKET, DELIMITER_PARENTHESIS, KIND_CLOSE, KIND_COPY, KIND_IDENT,
    KIND_LITERAL, KIND_OPEN, KIND_PUNCT, KIND_STRING_VALUE, PUNCTUATION,
};

/// The span id of the call site.
const CALL_SITE: u32 = u32::MAX;

/// What an input record stands for: a leaf to copy, or a group's span.
pub enum Original {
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

fn delimiter_of(code: u32) -> Delimiter {
    match code {
        DELIMITER_PARENTHESIS => Delimiter::Parenthesis,
        DELIMITER_BRACE => Delimiter::Brace,
        DELIMITER_BRACKET => Delimiter::Bracket,
        _ => Delimiter::None,
    }
}

/// The output records as a token stream, groups built from the inside out.
pub fn rebuild(words: &[u32], text: &[u8], originals: &[Original]) -> TokenStream {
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
        originals.get(id as usize).map_or(call_site, Original::span)
    };
    fn bad_text() -> ! {
        panic!("internal error in tolvar-derive: the core sent a token text it did not hold")
    }
    // Checked once as a whole; each token's text is then a slice of it.
    let text = str::from_utf8(text).unwrap_or_else(|_| bad_text());
    let text_at = |record: &[u32]| -> &str {
        let start = record[1] as usize;
        let end = start.saturating_add(record[2] as usize);
        text.get(start..end).unwrap_or_else(|| bad_text())
    };

    let mut stack: Vec<Open> = Vec::new();
    let mut current: Vec<TokenTree> = Vec::new();
    for record in words.chunks_exact(4) {
        let kind = record[0] & 0xFF;
        let detail = (record[0] >> 8) & 0xFF;
        let ch = record[0] >> 16;
        let span = span_at(record[3]);
        match kind {
            KIND_IDENT => current.push(TokenTree::Ident(make_ident(text_at(record), span))),
            KIND_PUNCT => current.push(TokenTree::Punct(make_punct(ch, detail, span))),
            KIND_LITERAL => {
                let source = text_at(record);
                let mut literal: Literal = source.parse().unwrap_or_else(|_| {
                    panic!(
                        "internal error in tolvar-derive: `{}` is not a literal",
                        source
                    )
                });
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
                if let Some(mut open) = stack.pop() {
                    let content = mem::replace(&mut current, mem::take(&mut open.outer));
                    close(open, content, &mut current);
                }
            }
            KIND_COPY => {
                if let Some(Original::Leaf(tree)) = originals.get(record[1] as usize) {
                    current.push(tree.clone());
                }
            }
            _ => {}
        }
    }
    // Groups the core left open end with the output.
    while let Some(mut open) = stack.pop() {
        let content = mem::replace(&mut current, mem::take(&mut open.outer));
        close(open, content, &mut current);
    }
    current.into_iter().collect()
}

fn make_ident(text: &str, span: Span) -> Ident {
    match text.strip_prefix("r#") {
        Some(raw) => Ident::new_raw(raw, span),
        None => Ident::new(text, span),
    }
}

fn make_punct(ch: u32, spacing: u32, span: Span) -> Punct {
    let c = char::from_u32(ch)
        .filter(|&c| is_punct_char(c))
        .unwrap_or_else(|| {
            panic!(
                "internal error in tolvar-derive: the core sent punctuation {:#x}",
                ch
            )
        });
    let spacing = if spacing == 1 {
        Spacing::Joint
    } else {
        Spacing::Alone
    };
    let mut punct = Punct::new(c, spacing);
    punct.set_span(span);
    punct
}

/// The characters a `Punct` may hold, as a table: proc-macro crates are
/// built without optimisation, where a lookup beats a search.
const IS_PUNCT: [bool; 128] = {
    let mut table = [false; 128];
    let mut i = 0;
    while i < PUNCTUATION.len() {
        table[PUNCTUATION[i] as usize] = true;
        i += 1;
    }
    table
};

fn is_punct_char(c: char) -> bool {
    (c as u32) < 128 && IS_PUNCT[c as usize]
}
