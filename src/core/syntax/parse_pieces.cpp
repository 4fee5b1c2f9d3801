// The token pieces of types and expressions: leaves, paths and trees as
// written, and bounds spelled out again as pieces.
#include "syntax/parse_rules.h"

namespace tolvar {

// Builds the flat piece lists that stand for types, expressions and patterns. A piece holds either
// one token or one parsed path, and pieces are appended in source order. Some helpers only append
// what they are given, while others also advance the parser over what they take.
void push_token(Tokens& out, const Token& t) {
  out.pieces.push_back(Piece{t, {}});
}

void push_path(Tokens& out, Path path) {
  Piece piece;
  piece.path.push_back(std::move(path));
  out.pieces.push_back(std::move(piece));
}

// An attribute's tokens already include the `#` and both brackets, so copying them in order
// restores it as written.
void push_attributes(Tokens& out, const std::vector<Attribute>& attrs) {
  for (const Attribute& a : attrs)
    for (const Token& t : a.tokens) push_token(out, t);
}

bool peek_macro_bang(Parser& p) {
  return peek_punct(p, '!') && !peek_op(p, "!=");
}

bool parse_macro_arguments(Parser& p, Tokens& out) {
  push_token(out, bump(p));  // `!`
  const Token* group = peek(p);
  if (group == nullptr || group->kind != TokenKind::Open)
    return expected(p, "macro arguments");
  push_tree(out, p);
  return true;
}

bool parse_value_path(Parser& p, Tokens& out) {
  if (peek_punct(p, '<')) return parse_qualified_path(p, out, PathStyle::Expr);
  Path path;
  if (!parse_path(p, path, PathStyle::Expr)) return false;
  push_path(out, std::move(path));
  return true;
}

bool parse_negated_literal(Parser& p, Tokens& out) {
  push_token(out, bump(p));  // `-`
  const Token* lit = peek(p);
  if (lit == nullptr || lit->kind != TokenKind::Literal)
    return expected(p, "literal");
  push_token(out, bump(p));
  return true;
}

// Adds a group as one piece per token, delimiters included, without parsing what is inside. If
// `step_out_of_groups` fails, nothing is appended.
void push_tree(Tokens& out, Parser& p) {
  if (!step_out_of_groups(p)) return;
  std::size_t end = tree_end(p.state->tokens, p.pos);
  for (std::size_t i = p.pos; i < end; ++i) push_token(out, p.state->tokens[i]);
  p.pos = end;
}

// The order follows the source: parenthesis, modifier, `for` lifetimes, path, closing parenthesis,
// then the plus. The path or lifetime pieces are moved out, so the caller must not read them from
// `bound` afterwards.
void append_bound(Tokens& out, Bound&& bound) {
  if (bound.kind == Bound::Kind::Trait) {
    TraitBound& tb = bound.trait;
    if (tb.paren_open) push_token(out, *tb.paren_open);
    for (const Token& t : tb.modifier) push_token(out, t);
    for (const Token& t : tb.for_lifetimes) push_token(out, t);
    push_path(out, std::move(tb.path));
    if (tb.paren_close) push_token(out, *tb.paren_close);
  } else {
    for (Piece& piece : bound.lifetime.pieces)
      out.pieces.push_back(std::move(piece));
  }
  if (bound.plus) push_token(out, *bound.plus);
}

}  // namespace tolvar
