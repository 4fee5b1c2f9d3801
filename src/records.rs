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

/// One output record, checked against the rules of the wire.
#[derive(Debug, PartialEq)]
enum Record<'a> {
    Ident(&'a str),
    Punct(char, Spacing),
    /// Source text, to parse as a literal.
    Literal(&'a str),
    /// A string value, to escape as a string literal.
    StringValue(&'a str),
    Open(Delimiter),
    Close,
    /// The input token at this index, as it was.
    Copy(usize),
}

/// Where a record's span comes from.
#[derive(Clone, Copy, Debug, PartialEq)]
enum SpanOf {
    CallSite,
    Input(usize),
}

/// Reads the output records in order and hands each one to `each` with its
/// span. `inputs` is the number of input records and `is_leaf` tells which
/// of them is a leaf token. Whatever breaks the wire's rules is a fault of
/// the core, returned as its description: a partial record, a record of
/// unknown kind, a text or span the core does not hold, a copy of a record
/// that is no input leaf, a group closed that was not open or left open.
/// Nothing is dropped or mended, so a fault can never become wrong output.
fn read_records<'a>(
    words: &[u32],
    text: &'a [u8],
    inputs: usize,
    is_leaf: impl Fn(usize) -> bool,
    mut each: impl FnMut(Record<'a>, SpanOf),
) -> Result<(), String> {
    if words.len() % 4 != 0 {
        return Err(format!(
            "the core sent {} words, which is no whole number of records",
            words.len()
        ));
    }
    // Checked once as a whole; each token's text is then a slice of it.
    let text = str::from_utf8(text).map_err(|_| "the core sent a text that is no UTF-8")?;
    let text_at = |record: &[u32]| -> Result<&'a str, String> {
        let start = record[1] as usize;
        let end = start.saturating_add(record[2] as usize);
        text.get(start..end)
            .ok_or_else(|| "the core sent a token text it did not hold".to_string())
    };
    let mut open_groups = 0usize;
    for (index, record) in words.chunks_exact(4).enumerate() {
        let kind = record[0] & 0xFF;
        let detail = (record[0] >> 8) & 0xFF;
        let ch = record[0] >> 16;
        let span = match record[3] {
            CALL_SITE => SpanOf::CallSite,
            id if (id as usize) < inputs => SpanOf::Input(id as usize),
            id => {
                return Err(format!(
                    "record {} has span {}, but the input has {} records",
                    index, id, inputs
                ))
            }
        };
        let read = match kind {
            KIND_IDENT => Record::Ident(text_at(record)?),
            KIND_PUNCT => {
                let c = char::from_u32(ch)
                    .filter(|&c| is_punct_char(c))
                    .ok_or_else(|| format!("the core sent punctuation {:#x}", ch))?;
                let spacing = if detail == 1 {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                Record::Punct(c, spacing)
            }
            KIND_LITERAL => Record::Literal(text_at(record)?),
            KIND_STRING_VALUE => Record::StringValue(text_at(record)?),
            KIND_OPEN => {
                open_groups += 1;
                Record::Open(delimiter_of(detail))
            }
            KIND_CLOSE => {
                if open_groups == 0 {
                    return Err(format!("record {} closes a group that is not open", index));
                }
                open_groups -= 1;
                Record::Close
            }
            KIND_COPY => {
                let source = record[1] as usize;
                if source >= inputs {
                    return Err(format!(
                        "record {} copies input record {}, but the input has {} records",
                        index, source, inputs
                    ));
                }
                if !is_leaf(source) {
                    return Err(format!(
                        "record {} copies input record {}, which is no token but a group's",
                        index, source
                    ));
                }
                Record::Copy(source)
            }
            _ => return Err(format!("record {} is of unknown kind {}", index, kind)),
        };
        each(read, span);
    }
    if open_groups != 0 {
        return Err(format!("the core left {} groups open", open_groups));
    }
    Ok(())
}

/// The output records as a token stream, groups built from the inside out.
pub fn rebuild(words: &[u32], text: &[u8], originals: &[Original]) -> TokenStream {
    struct Open {
        delimiter: Delimiter,
        span: Span,
        outer: Vec<TokenTree>,
    }

    let call_site = Span::call_site();
    let mut stack: Vec<Open> = Vec::new();
    let mut current: Vec<TokenTree> = Vec::new();
    let is_leaf = |i: usize| matches!(originals[i], Original::Leaf(_));
    let read = read_records(words, text, originals.len(), is_leaf, |record, span| {
        let span = match span {
            SpanOf::CallSite => call_site,
            SpanOf::Input(i) => originals[i].span(),
        };
        let tree = match record {
            Record::Ident(text) => TokenTree::Ident(make_ident(text, span)),
            Record::Punct(c, spacing) => {
                let mut punct = Punct::new(c, spacing);
                punct.set_span(span);
                TokenTree::Punct(punct)
            }
            Record::Literal(source) => {
                let mut literal: Literal = source.parse().unwrap_or_else(|_| {
                    internal_error(&format!("the core sent `{}` as a literal", source))
                });
                literal.set_span(span);
                TokenTree::Literal(literal)
            }
            Record::StringValue(value) => {
                let mut literal = Literal::string(value);
                literal.set_span(span);
                TokenTree::Literal(literal)
            }
            Record::Open(delimiter) => {
                stack.push(Open {
                    delimiter,
                    span,
                    outer: mem::take(&mut current),
                });
                return;
            }
            Record::Close => {
                let open = stack.pop().expect("the records were checked to nest");
                let content = mem::replace(&mut current, open.outer);
                let mut group = Group::new(open.delimiter, content.into_iter().collect());
                group.set_span(open.span);
                TokenTree::Group(group)
            }
            Record::Copy(i) => match &originals[i] {
                Original::Leaf(tree) => tree.clone(),
                Original::Span(_) => unreachable!("the records were checked to copy leaves"),
            },
        };
        current.push(tree);
    });
    if let Err(fault) = read {
        internal_error(&fault);
    }
    current.into_iter().collect()
}

fn internal_error(fault: &str) -> ! {
    panic!("internal error in tolvar-derive: {}", fault)
}

fn make_ident(text: &str, span: Span) -> Ident {
    match text.strip_prefix("r#") {
        Some(raw) => Ident::new_raw(raw, span),
        None => Ident::new(text, span),
    }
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

#[cfg(test)]
mod tests {
    use super::*;

    fn head(kind: u32, detail: u32, ch: u32) -> u32 {
        kind | detail << 8 | ch << 16
    }

    /// The input the cases refer to: records 0 and 2 are leaves, record 1
    /// is a group's Open.
    const INPUTS: usize = 3;
    fn is_leaf(i: usize) -> bool {
        i != 1
    }

    fn read<'a>(records: &[[u32; 4]], text: &'a str) -> Result<Vec<(Record<'a>, SpanOf)>, String> {
        let mut out = Vec::new();
        read_records(
            &records.concat(),
            text.as_bytes(),
            INPUTS,
            is_leaf,
            |r, s| out.push((r, s)),
        )?;
        Ok(out)
    }

    #[test]
    fn well_formed_records_are_read_in_order() {
        let records = [
            [head(KIND_IDENT, 0, 0), 0, 3, CALL_SITE],
            [head(KIND_OPEN, DELIMITER_BRACE, 0), 0, 0, 2],
            [head(KIND_PUNCT, 1, ':' as u32), 0, 0, 0],
            [head(KIND_COPY, 0, 0), 2, 0, CALL_SITE],
            [head(KIND_STRING_VALUE, 0, 0), 3, 2, CALL_SITE],
            [head(KIND_CLOSE, DELIMITER_BRACE, 0), 0, 0, 2],
        ];
        assert_eq!(
            read(&records, "fooab"),
            Ok(vec![
                (Record::Ident("foo"), SpanOf::CallSite),
                (Record::Open(Delimiter::Brace), SpanOf::Input(2)),
                (Record::Punct(':', Spacing::Joint), SpanOf::Input(0)),
                (Record::Copy(2), SpanOf::CallSite),
                (Record::StringValue("ab"), SpanOf::CallSite),
                (Record::Close, SpanOf::Input(2)),
            ])
        );
    }

    #[test]
    fn every_fault_of_the_core_is_named() {
        let ident = [head(KIND_IDENT, 0, 0), 0, 1, CALL_SITE];
        let open = [head(KIND_OPEN, DELIMITER_PARENTHESIS, 0), 0, 0, CALL_SITE];
        let close = [head(KIND_CLOSE, DELIMITER_PARENTHESIS, 0), 0, 0, CALL_SITE];
        let copy = |record| [head(KIND_COPY, 0, 0), record, 0, CALL_SITE];
        let text = |offset, length| [head(KIND_IDENT, 0, 0), offset, length, CALL_SITE];
        let cases: &[(&[[u32; 4]], &str)] = &[
            (&[close], "record 0 closes a group that is not open"),
            (
                &[open, close, close],
                "record 2 closes a group that is not open",
            ),
            (&[open, open], "the core left 2 groups open"),
            (
                &[copy(1)],
                "record 0 copies input record 1, which is no token but a group's",
            ),
            (
                &[copy(3)],
                "record 0 copies input record 3, but the input has 3 records",
            ),
            (
                &[[head(99, 0, 0), 0, 0, CALL_SITE]],
                "record 0 is of unknown kind 99",
            ),
            (
                &[ident, [head(KIND_IDENT, 0, 0), 0, 1, 3]],
                "record 1 has span 3, but the input has 3 records",
            ),
            (&[text(1, 5)], "the core sent a token text it did not hold"),
            (
                &[text(u32::MAX, 2)],
                "the core sent a token text it did not hold",
            ),
            (
                &[[head(KIND_PUNCT, 0, 'a' as u32), 0, 0, CALL_SITE]],
                "the core sent punctuation 0x61",
            ),
        ];
        for (records, fault) in cases {
            let read = read(records, "xy").map(|_| ());
            assert_eq!(read, Err(fault.to_string()), "{:?}", records);
        }
        let partial = read_records(&ident[..3], b"x", INPUTS, is_leaf, |_, _| {});
        let expected = "the core sent 3 words, which is no whole number of records";
        assert_eq!(partial, Err(expected.to_string()));
        let not_utf8 = read_records(&ident, &[0xFF], INPUTS, is_leaf, |_, _| {});
        assert_eq!(
            not_utf8,
            Err("the core sent a text that is no UTF-8".to_string())
        );
    }
}
