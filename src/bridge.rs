//! The way to the C++ core and back.
//!
//! The input is flattened into records of three words (a group is an Open
//! record, its content and a Close record) plus one text blob; a record's
//! index is the span id the core refers to. The core answers with records of
//! four words, the fourth a span id, and may ask for an input token to be
//! copied as it was; `records.rs` builds the output from them. Both walks
//! use explicit stacks, so no nesting depth can overflow the stack.

use std::ffi::c_void;
use std::fmt::Write;
use std::slice;

use proc_macro::{token_stream, Delimiter, Spacing, Span, TokenStream, TokenTree};

use crate::records::{rebuild, Original};
use crate::tables::{
    Derive, DELIMITER_BRACE, DELIMITER_BRACKET, DELIMITER_NONE, DELIMITER_PARENTHESIS, KIND_CLOSE,
    KIND_IDENT, KIND_LITERAL, KIND_OPEN, KIND_PUNCT,
};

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
        Delimiter::Parenthesis => DELIMITER_PARENTHESIS,
        Delimiter::Brace => DELIMITER_BRACE,
        Delimiter::Bracket => DELIMITER_BRACKET,
        Delimiter::None => DELIMITER_NONE,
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
