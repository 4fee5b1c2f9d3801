// Patterns, where an expression holds one outside a group: after `let`, in
// `for … in` and in a closure's parameters. As with expressions, only their
// extent matters, so groups are taken whole.
#include "syntax/parse_rules.h"

namespace tolvar {
namespace {

bool parse_pattern_no_alt(Parser& p, Tokens& out);

// What may end a range pattern: a literal, a negated one, a path, an
// inline const block, or what a macro substituted.
bool starts_range_end(Parser& p) {
  const Token* t = peek(p);
  if (t == nullptr) return false;
  return t->kind == TokenKind::Literal || is_punct(*t, '-') ||
         is_punct(*t, '<') || peek_op(p, "::") ||
         (t->kind == TokenKind::Ident &&
          (!is_keyword(t->text) || is_ident(*t, "const") ||
           is_ident(*t, "self") || is_ident(*t, "Self") ||
           is_ident(*t, "super") || is_ident(*t, "crate")));
}

bool parse_range_end(Parser& p, Tokens& out) {
  if (at_whole_group(p)) {
    push_tree(out, p);
    return true;
  }
  const Token* t = peek(p);
  if (t == nullptr) return expected(p, "range end");
  if (is_punct(*t, '-')) return parse_negated_literal(p, out);
  if (t->kind == TokenKind::Literal) {
    push_token(out, bump(p));
    return true;
  }
  if (is_ident(*t, "const")) {
    push_token(out, bump(p));
    const Token* block = peek(p);
    if (block == nullptr || !is_open(*block, Delimiter::Brace))
      return expected(p, "`{`");
    push_tree(out, p);
    return true;
  }
  return parse_value_path(p, out);
}

// `..=`, `...` and `..` after a range pattern's start.
bool parse_range_tail(Parser& p, Tokens& out) {
  if (peek_op(p, "..=") || peek_op(p, "...")) {
    for (int i = 0; i < 3; ++i) push_token(out, bump(p));
    return parse_range_end(p, out);
  }
  if (peek_op(p, "..")) {
    push_token(out, bump(p));
    push_token(out, bump(p));
    return !starts_range_end(p) || parse_range_end(p, out);
  }
  return true;
}

// A path pattern and what may follow it: `S(…)`, `S { … }`, `m!(…)`, a
// range, or `name @ pattern` when the path is one plain identifier.
bool parse_path_pattern(Parser& p, Tokens& out) {
  bool plain_ident = false;
  if (peek_punct(p, '<')) {
    if (!parse_qualified_path(p, out, PathStyle::Expr)) return false;
  } else {
    Path path;
    if (!parse_path(p, path, PathStyle::Expr)) return false;
    plain_ident = path.leading_colons.empty() && path.segments.size() == 1 &&
                  path.segments[0].arguments.kind == PathArguments::Kind::None;
    push_path(out, std::move(path));
  }
  const Token* t = peek(p);
  if (t == nullptr) return true;
  if (peek_macro_bang(p)) return parse_macro_arguments(p, out);
  if (is_open(*t, Delimiter::Parenthesis) || is_open(*t, Delimiter::Brace)) {
    push_tree(out, p);
    return true;
  }
  if (plain_ident && is_punct(*t, '@')) {
    push_token(out, bump(p));
    return parse_pattern_no_alt(p, out);
  }
  return parse_range_tail(p, out);
}

// `ref mut name @ pattern` and the like.
bool parse_binding_pattern(Parser& p, Tokens& out) {
  Token t;
  if (eat_ident(p, "ref", &t)) push_token(out, t);
  if (eat_ident(p, "mut", &t)) push_token(out, t);
  if (!parse_ident(p, t)) return false;
  push_token(out, t);
  if (!eat_punct(p, '@', &t)) return true;
  push_token(out, t);
  return parse_pattern_no_alt(p, out);
}

bool parse_pattern_no_alt(Parser& p, Tokens& out) {
  Nesting nesting(p);
  if (too_deep(p)) return false;
  if (at_whole_group(p)) {
    // What a macro substituted; a path may still be followed by the
    // fields of a tuple struct or a struct.
    push_tree(out, p);
    const Token* next = peek(p);
    if (next != nullptr && (is_open(*next, Delimiter::Parenthesis) ||
                            is_open(*next, Delimiter::Brace))) {
      push_tree(out, p);
      return true;
    }
    return parse_range_tail(p, out);
  }
  const Token* t = peek(p);
  if (t == nullptr) return expected(p, "pattern");
  switch (t->kind) {
    case TokenKind::Literal:
      push_token(out, bump(p));
      return parse_range_tail(p, out);
    case TokenKind::Open:
      if (t->delimiter == Delimiter::Brace) return expected(p, "pattern");
      push_tree(out, p);  // a tuple, a slice or a parenthesised pattern
      return true;
    case TokenKind::Close:
      return expected(p, "pattern");
    case TokenKind::Ident:
      break;
    case TokenKind::Punct:
      if (is_punct(*t, '-'))
        return parse_negated_literal(p, out) && parse_range_tail(p, out);
      if (is_punct(*t, '&')) {
        push_token(out, bump(p));
        Token mut;
        if (!peek_punct(p, '&') && eat_ident(p, "mut", &mut))
          push_token(out, mut);
        return parse_pattern_no_alt(p, out);
      }
      // The rest pattern, or a range with no start.
      if (peek_op(p, "..")) return parse_range_tail(p, out);
      if (is_punct(*t, '<') || peek_op(p, "::"))
        return parse_path_pattern(p, out);
      return expected(p, "pattern");
  }
  std::string_view word = t->text;
  if (word == "_" || word == "true" || word == "false") {
    push_token(out, bump(p));
    return true;
  }
  if (word == "ref" || word == "mut") return parse_binding_pattern(p, out);
  if (word == "box") {
    push_token(out, bump(p));
    return parse_pattern_no_alt(p, out);
  }
  if (word == "const") {
    if (!parse_range_end(p, out)) return false;
    return parse_range_tail(p, out);
  }
  return parse_path_pattern(p, out);
}

}  // namespace

bool parse_pattern(Parser& p, Tokens& out, bool top_alt) {
  if (top_alt && peek_punct(p, '|') && !peek_op(p, "||"))
    push_token(out, bump(p));
  if (!parse_pattern_no_alt(p, out)) return false;
  while (top_alt && peek_punct(p, '|') && !peek_op(p, "||") &&
         !peek_op(p, "|=")) {
    push_token(out, bump(p));
    if (!parse_pattern_no_alt(p, out)) return false;
  }
  return true;
}

}  // namespace tolvar
