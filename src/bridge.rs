//! The way to the C++ core and back.
//!
//! The input is flattened into records of three words (a group is an Open
//! record, its content and a Close record) plus one text blob; a record's
//! index is the span id the core refers to. The core answers with records of
//! four words, the fourth a span id, and may ask for an input token to be
//! copied as it was. Both walks use explicit stacks, so no nesting depth can
//! overflow the stack.

use std::ffi::c_void;
use std::fmt::Write;
use std::mem;
use std::slice;
use std::str;

use proc_macro::{
    token_stream, Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree,
};

/// The derives in the order the core numbers them.
#[derive(Clone, Copy)]
pub enum Derive {
    HasInterner = 0,
    Visit = 1,
    SuperVisit = 2,
    Fold = 3,
    Zip = 4,
}

const KIND_IDENT: u32 = 0;
const KIND_PUNCT: u32 = 1;
const KIND_LITERAL: u32 = 2;
const KIND_OPEN: u32 = 3;
const KIND_CLOSE: u32 = 4;
const KIND_STRING_VALUE: u32 = 5;
const KIND_COPY: u32 = 6;

const CALL_SITE: u32 = u32::MAX;

type Sink = unsafe extern "C" fn(*mut c_void, *const u32, usize, *const u8, usize);

extern "C" {
    fn tolvar_derive_expand(
        derive: u32,
        words: *const u32,
        nwords: usize,
        text: *const u8,
        ntext: usize,
        sink: Sink,
        ctx: *mut c_void,
    ) -> u32;
}

/// What an input record stands for: a leaf to copy, or a group's span.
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

/// Runs one derive over its input. A stop of the core becomes a panic with
/// its message, which is how the compiler reports it to the user.
pub fn expand(derive: Derive, input: TokenStream) -> TokenStream {
    let flat = flatten(input);
    let mut answer = Answer::default();
    // SAFETY: the buffers outlive the call, and `receive` only writes to the
    // `Answer` that `ctx` points to.
    let status = unsafe {
        tolvar_derive_expand(
            derive as u32,
            flat.words.as_ptr(),
            flat.words.len(),
            flat.text.as_ptr(),
            flat.text.len(),
            receive,
            &mut answer as *mut Answer as *mut c_void,
        )
    };
    if !answer.received {
        panic!("internal error in tolvar-derive: the core gave no answer");
    }
    if status != 0 {
        panic!("{}", String::from_utf8_lossy(&answer.text));
    }
    rebuild(&answer.words, &answer.text, &flat.originals)
}

#[derive(Default)]
struct Answer {
    received: bool,
    words: Vec<u32>,
    text: Vec<u8>,
}

/// The sink handed to the core. It must never panic, since unwinding out of
/// it would abort the compiler: it only copies the two buffers.
unsafe extern "C" fn receive(
    ctx: *mut c_void,
    words: *const u32,
    nwords: usize,
    text: *const u8,
    ntext: usize,
) {
    let answer = &mut *(ctx as *mut Answer);
    answer.received = true;
    answer.words.clear();
    answer.text.clear();
    if !words.is_null() && nwords != 0 {
        answer
            .words
            .extend_from_slice(slice::from_raw_parts(words, nwords));
    }
    if !text.is_null() && ntext != 0 {
        answer
            .text
            .extend_from_slice(slice::from_raw_parts(text, ntext));
    }
}

struct Flat {
    words: Vec<u32>,
    text: String,
    originals: Vec<Original>,
}

impl Flat {
    fn push(&mut self, head: u32, offset: u32, length: u32, original: Original) {
        self.words.extend_from_slice(&[head, offset, length]);
        self.originals.push(original);
    }

    /// A leaf whose printed form goes into the blob: `r#` included for a
    /// raw identifier, a literal as written.
    fn push_text(&mut self, kind: u32, tree: TokenTree) {
        let start = self.text.len();
        write!(self.text, "{}", tree).expect("writing to a String cannot fail");
        let end = self.text.len();
        self.push(
            head(kind, 0, 0),
            to_u32(start),
            to_u32(end - start),
            Original::Leaf(tree),
        );
    }
}

fn head(kind: u32, detail: u32, ch: u32) -> u32 {
    kind | detail << 8 | ch << 16
}

fn to_u32(n: usize) -> u32 {
    u32::try_from(n).unwrap_or_else(|_| too_large())
}

fn too_large() -> ! {
    panic!("tolvar-derive: the definition is too large to expand")
}

fn delimiter_code(delimiter: Delimiter) -> u32 {
    match delimiter {
        Delimiter::Parenthesis => 0,
        Delimiter::Brace => 1,
        Delimiter::Bracket => 2,
        Delimiter::None => 3,
    }
}

fn delimiter_of(code: u32) -> Delimiter {
    match code {
        0 => Delimiter::Parenthesis,
        1 => Delimiter::Brace,
        2 => Delimiter::Bracket,
        _ => Delimiter::None,
    }
}

fn flatten(input: TokenStream) -> Flat {
    struct Level {
        tokens: token_stream::IntoIter,
        // The delimiter and closing span of the group being walked; none at
        // the top level.
        close: Option<(u32, Span)>,
    }
    let mut flat = Flat {
        words: Vec::new(),
        text: String::new(),
        originals: Vec::new(),
    };
    let mut stack = vec![Level {
        tokens: input.into_iter(),
        close: None,
    }];
    while let Some(level) = stack.last_mut() {
        match level.tokens.next() {
            Some(TokenTree::Group(group)) => {
                let code = delimiter_code(group.delimiter());
                flat.push(head(KIND_OPEN, code, 0), 0, 0, Original::Span(group.span()));
                stack.push(Level {
                    tokens: group.stream().into_iter(),
                    close: Some((code, group.span_close())),
                });
            }
            Some(tree @ TokenTree::Ident(_)) => flat.push_text(KIND_IDENT, tree),
            Some(tree @ TokenTree::Literal(_)) => flat.push_text(KIND_LITERAL, tree),
            Some(TokenTree::Punct(punct)) => {
                let spacing = match punct.spacing() {
                    Spacing::Alone => 0,
                    Spacing::Joint => 1,
                };
                let ch = punct.as_char() as u32;
                flat.push(
                    head(KIND_PUNCT, spacing, ch),
                    0,
                    0,
                    Original::Leaf(TokenTree::Punct(punct)),
                );
            }
            None => {
                let close = level.close;
                stack.pop();
                if let Some((code, span)) = close {
                    flat.push(head(KIND_CLOSE, code, 0), 0, 0, Original::Span(span));
                }
            }
        }
    }
    // Record indices are span ids, which are 32 bits wide.
    if flat.originals.len() > u32::MAX as usize {
        too_large();
    }
    flat
}

/// The output records as a token stream, groups built from the inside out.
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
    let chars = b"=<>!~+-*/%^&|@.,;:#$?'";
    let mut i = 0;
    while i < chars.len() {
        table[chars[i] as usize] = true;
        i += 1;
    }
    table
};

fn is_punct_char(c: char) -> bool {
    (c as u32) < 128 && IS_PUNCT[c as usize]
}
