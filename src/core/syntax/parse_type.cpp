// Types, kept as their tokens with every path a node of its own.
#include <iterator>
#include <utility>

#include "syntax/parse_rules.h"

namespace tolvar {
namespace {

// An Open's `skip` is the distance to its own Close, so an Open at index 4 with a skip of 2 is
// closed by token 6. The index must be that of an Open.
const Token& close_of(const Parser& p, std::size_t open) {
  return p.state->tokens[open + p.state->tokens[open].skip];
}

// Moves the pieces across, so `more` is spent afterwards.
void append_pieces(Tokens& out, Tokens&& more) {
  out.pieces.insert(out.pieces.end(),
                    std::make_move_iterator(more.pieces.begin()),
                    std::make_move_iterator(more.pieces.end()));
}

// `+ Bound + …` after the first bound of a trait object.
bool parse_more_bounds(Parser& p, Tokens& out) {
  while (peek_punct(p, '+')) {
    push_token(out, bump(p));
    // A `+` with nothing after it is legal and is already in `out`. The check has to come before
    // the bound is read, since the end of the input, `,`, `>`, `=` or `;` starts no bound.
    if (!peek(p) || peek_punct(p, ',') || peek_punct(p, '>') ||
        peek_punct(p, '=') || peek_punct(p, ';'))
      return true;  // a trailing `+`
    Bound b;
    if (!parse_bound(p, b)) return false;
    append_bound(out, std::move(b));
  }
  return true;
}

// For trait objects written without `dyn`, which start with `?`, a lifetime or `for<…>`. At least
// one bound is required here, whereas the `dyn` and `impl` branch of parse_type_inner accepts
// none.
bool parse_bare_bounds(Parser& p, Tokens& out, bool allow_plus) {
  std::vector<Bound> bounds;
  if (!parse_bounds(p, bounds, allow_plus)) return false;
  if (bounds.empty()) return expected(p, "trait bound");
  for (Bound& b : bounds) append_bound(out, std::move(b));
  return true;
}

// Parameters of a function pointer: `(x: A, _: B, ...)`.
bool parse_fn_params(Parser& p, Tokens& out) {
  // The contents are read through `sub`, while `p` stays in front of the group until its position
  // is set past the Close at the end. The caller must have checked that a `(` comes next.
  std::size_t open = settle(p);
  Parser sub = group_parser(p, open);
  push_token(out, p.state->tokens[open]);
  while (!at_end(sub)) {
    // The compiler hands a parameter that a `#[cfg]` removed over as its
    // comma alone; it is left out, so that the type prints back as Rust.
    if (eat_punct(sub, ',')) continue;
    std::vector<Attribute> attrs;
    if (!parse_attributes(sub, attrs)) return false;
    push_attributes(out, attrs);
    const Token* next = peek_at(sub, 1);
    if (peek_op(sub, "...")) {
      for (int i = 0; i < 3; ++i) push_token(out, bump(sub));
    } else {
      // A name is an identifier followed by a lone `:`. In `x: A` the colon is not joined to
      // another, so both tokens are copied before the type. In `a::B` the first `:` is Joint with
      // a second, so nothing is taken and the whole path is left to parse_type. `_` is an
      // identifier token too and needs no case of its own.
      const Token* t = peek(sub);
      if (t != nullptr && t->kind == TokenKind::Ident && next != nullptr &&
          is_punct(*next, ':') &&
          !(next->spacing == Spacing::Joint && peek_at(sub, 2) != nullptr &&
            is_punct(*peek_at(sub, 2), ':'))) {
        push_token(out, bump(sub));
        push_token(out, bump(sub));
      }
      // Checked again because a name may stand before the dots, as in `args: ...`.
      if (peek_op(sub, "...")) {
        for (int i = 0; i < 3; ++i) push_token(out, bump(sub));
      } else if (!parse_type(sub, out, true)) {
        return false;
      }
    }
    Token comma;
    if (eat_punct(sub, ',', &comma)) {
      push_token(out, comma);
    } else if (!expect_end(sub)) {
      return false;
    }
  }
  push_token(out, close_of(p, open));
  // Moves past the whole group at once; tree_end gives the index just after the matching Close.
  p.pos = tree_end(p.state->tokens, open);
  return true;
}

// `[for<'a>] [unsafe] [extern "abi"] fn (params) [-> Type]`
bool parse_bare_fn(Parser& p, Tokens& out) {
  Token t;
  if (eat_ident(p, "unsafe", &t)) push_token(out, t);
  if (eat_ident(p, "extern", &t)) {
    push_token(out, t);
    const Token* abi = peek(p);
    // The ABI string is optional: `extern fn()` is accepted as it stands.
    if (abi != nullptr && abi->kind == TokenKind::Literal)
      push_token(out, bump(p));
  }
  if (!eat_ident(p, "fn", &t)) return expected(p, "`fn`");
  push_token(out, t);
  const Token* group = peek(p);
  if (group == nullptr || !is_open(*group, Delimiter::Parenthesis))
    return expected(p, "`(`");
  if (!parse_fn_params(p, out)) return false;
  // `->` is two punctuation tokens, hence two bumps. The return type may not take a `+`, so in
  // `fn() -> A + B` the `+ B` is left for the caller.
  if (peek_op(p, "->")) {
    push_token(out, bump(p));
    push_token(out, bump(p));
    return parse_type(p, out, false);
  }
  return true;
}

// Covers `()`, a parenthesized type and tuples. The elements may use `+` freely because the
// parentheses delimit them.
bool parse_paren_type(Parser& p, Tokens& out, bool allow_plus) {
  std::size_t open = settle(p);
  Parser sub = group_parser(p, open);
  push_token(out, p.state->tokens[open]);
  std::size_t elements = 0;
  bool trailing_comma = false;
  while (!at_end(sub)) {
    if (!parse_type(sub, out, true)) return false;
    ++elements;
    // Reset for each element, so that the flag tells only whether the last one had a comma. `(A)`
    // ends with one element and no comma, `(A,)` with one and a comma, and just the first may go
    // on with `+`.
    trailing_comma = false;
    Token comma;
    if (eat_punct(sub, ',', &comma)) {
      push_token(out, comma);
      trailing_comma = true;
    } else if (!expect_end(sub)) {
      return false;
    }
  }
  push_token(out, close_of(p, open));
  p.pos = tree_end(p.state->tokens, open);
  // `(Trait) + Send` continues a trait object; a tuple cannot.
  if (allow_plus && elements == 1 && !trailing_comma)
    return parse_more_bounds(p, out);
  return true;
}

bool parse_slice_or_array(Parser& p, Tokens& out) {
  std::size_t open = settle(p);
  Parser sub = group_parser(p, open);
  push_token(out, p.state->tokens[open]);
  if (!parse_type(sub, out, true)) return false;
  Token semi;
  if (eat_punct(sub, ';', &semi)) {
    push_token(out, semi);
    // Checked before the expression is read, so that `[u8; ]` is reported as lacking its array
    // length.
    if (at_end(sub)) return expected(sub, "array length");
    if (!parse_expr(sub, out)) return false;
  }
  if (!expect_end(sub)) return false;
  push_token(out, close_of(p, open));
  p.pos = tree_end(p.state->tokens, open);
  return true;
}

bool parse_path_type(Parser& p, Tokens& out, bool allow_plus) {
  Path path;
  if (!parse_path(p, path, PathStyle::Type)) return false;
  // Read before the path is moved into `out`. A last segment with arguments, as in `Vec<u8>`,
  // cannot name a macro.
  bool plain = path.segments.back().arguments.kind == PathArguments::Kind::None;
  push_path(out, std::move(path));
  // A macro invocation in type position: `name!(…)`.
  if (plain && peek_macro_bang(p)) return parse_macro_arguments(p, out);
  // A plain path followed by `+` is a trait object without `dyn`, as in `Box<A + Send>`.
  if (allow_plus) return parse_more_bounds(p, out);
  return true;
}

bool parse_type_inner(Parser& p, Tokens& out, bool allow_plus) {
  const Token* t = peek(p);
  if (t == nullptr) return expected(p, "type");
  switch (t->kind) {
    case TokenKind::Open:
      if (t->delimiter == Delimiter::Parenthesis)
        return parse_paren_type(p, out, allow_plus);
      if (t->delimiter == Delimiter::Bracket)
        return parse_slice_or_array(p, out);
      return expected(p, "type");
    case TokenKind::Punct:
      if (is_punct(*t, '&')) {
        push_token(out, bump(p));
        // A lifetime is two tokens, the `'` and its name.
        if (peek_lifetime(p)) {
          push_token(out, bump(p));
          push_token(out, bump(p));
        }
        Token mut;
        if (eat_ident(p, "mut", &mut)) push_token(out, mut);
        // What `&` or `*` points to takes no `+` of its own, so `&A + B` stops before the `+`.
        return parse_type(p, out, false);
      }
      if (is_punct(*t, '*')) {
        push_token(out, bump(p));
        Token m;
        if (!eat_ident(p, "const", &m) && !eat_ident(p, "mut", &m))
          return expected(p, "`const` or `mut`");
        push_token(out, m);
        return parse_type(p, out, false);
      }
      if (is_punct(*t, '!')) {
        push_token(out, bump(p));
        return true;
      }
      if (is_punct(*t, '<'))
        return parse_qualified_path(p, out, PathStyle::Type);
      if (peek_op(p, "::")) return parse_path_type(p, out, allow_plus);
      if (is_punct(*t, '?') || peek_lifetime(p))
        return parse_bare_bounds(p, out, allow_plus);
      return expected(p, "type");
    case TokenKind::Ident: {
      if (t->text == "_") {
        push_token(out, bump(p));
        return true;
      }
      if (t->text == "fn" || t->text == "unsafe" || t->text == "extern")
        return parse_bare_fn(p, out);
      if (t->text == "for") {
        // `for<'a> fn(…)` or a trait object `for<'a> Trait<'a>`.
        Parser probe = p;
        // The binder is read on a copy, because what follows it decides the case. If a function
        // pointer follows, `p` catches up with the copy and the binder is written out. Otherwise
        // `p` has not moved and parse_bare_bounds reads the `for<…>` again as part of the bound.
        std::vector<Token> binder;
        if (!parse_for_lifetimes(probe, binder)) return false;
        if (peek_ident(probe, "fn") || peek_ident(probe, "unsafe") ||
            peek_ident(probe, "extern")) {
          p = probe;
          for (const Token& b : binder) push_token(out, b);
          return parse_bare_fn(p, out);
        }
        return parse_bare_bounds(p, out, allow_plus);
      }
      if (t->text == "dyn" || t->text == "impl") {
        // The compiler's parser takes the keyword without a bound too, and
        // refuses it only later.
        push_token(out, bump(p));
        std::vector<Bound> bounds;
        if (!parse_bounds(p, bounds, allow_plus)) return false;
        for (Bound& b : bounds) append_bound(out, std::move(b));
        return true;
      }
      return parse_path_type(p, out, allow_plus);
    }
    case TokenKind::Literal:
    case TokenKind::Close:
      break;
  }
  return expected(p, "type");
}

}  // namespace

// `<T as Trait>::Name` and `<T>::Name`; `style` is that of the path after
// the `>`.
bool parse_qualified_path(Parser& p, Tokens& out, PathStyle style) {
  // The caller must have seen the `<`, which is taken here unchecked. With no `as`, as in
  // `<T>::Name`, the `>` follows the type directly.
  push_token(out, bump(p));
  if (!parse_type(p, out, true)) return false;
  Token as;
  if (eat_ident(p, "as", &as)) {
    push_token(out, as);
    Path trait;
    if (!parse_path(p, trait, PathStyle::Type)) return false;
    push_path(out, std::move(trait));
  }
  Token gt;
  if (!eat_punct(p, '>', &gt)) return expected(p, "`>`");
  push_token(out, gt);
  // Only looked at, not consumed: the `::` is left for parse_path to read as the start of `rest`.
  if (!peek_op(p, "::")) return expected(p, "`::`");
  Path rest;
  return parse_path(p, rest, style) && (push_path(out, std::move(rest)), true);
}

bool parse_type(Parser& p, Tokens& out, bool allow_plus) {
  // Must be constructed before too_deep is asked. Nested types come back through this function, so
  // each level passes the check before it goes deeper.
  Nesting nesting(p);
  if (too_deep(p)) return false;
  if (at_whole_group(p)) {
    // A type that a macro substituted stays in its group, which keeps
    // `&$t` meaning what it meant when `$t` is `dyn A + B`. The trial reads
    // a type that may go on with `+`; read through, so does the type only
    // when `allow_plus` says so.
    const std::size_t open = p.pos;
    // The trial writes here and not to `out`, so an attempt that fails or is read through leaves
    // no pieces behind. Whole puts the group's own tokens around these pieces, AsTried adds the
    // pieces alone, and ReadThrough parses the type afresh below.
    Tokens inner;
    auto rule = [&](Parser& sub) { return parse_type(sub, inner, true); };
    switch (try_whole_group(p, rule, allow_plus)) {
      case TrialOutcome::Whole:
        push_token(out, p.state->tokens[open]);
        append_pieces(out, std::move(inner));
        push_token(out, close_of(p, open));
        return allow_plus ? parse_more_bounds(p, out) : true;
      case TrialOutcome::AsTried:
        append_pieces(out, std::move(inner));
        return true;
      case TrialOutcome::Failed:
        return false;
      case TrialOutcome::ReadThrough:
        break;
    }
  }
  return parse_type_inner(p, out, allow_plus);
}

}  // namespace tolvar
