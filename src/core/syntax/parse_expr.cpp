// Expressions: never printed or looked into, only measured, so a definition's
// discriminants, array lengths and const arguments can be stepped over.
#include "syntax/parse_rules.h"

namespace tolvar {
namespace {

// The tokens of an undelimited group (an expression a macro substituted),
// taken whole; false when the next tree is no such group.
bool take_whole_group(Parser& p, Tokens& out) {
  if (!step_out_of_groups(p) ||
      !is_open(p.state->tokens[p.pos], Delimiter::None))
    return false;
  push_tree(out, p);
  return true;
}

// After `::<`: the turbofish's arguments up to their closing `>`.
bool take_turbofish(Parser& p, Tokens& out) {
  std::size_t depth = 0;
  while (true) {
    const Token* t = peek(p);
    if (t == nullptr) return expected(p, "`>`");
    if (peek_op(p, "->")) {
      push_token(out, bump(p));
    } else if (is_punct(*t, '<')) {
      ++depth;
    } else if (is_punct(*t, '>')) {
      if (--depth == 0) {
        push_token(out, bump(p));
        return true;
      }
    }
    push_tree(out, p);
  }
}

}  // namespace

bool parse_expr(Parser& p, Tokens& out) {
  // Commas stand at this level only inside turbofish arguments, qualified
  // paths, the target type of `as` and closure parameters; everything else
  // is inside a group.
  bool operand = true;  // the next token starts an operand
  bool glued = false;   // the last token was a mark joined to this one
  bool empty = true;
  while (true) {
    if (take_whole_group(p, out)) {
      operand = false;
      empty = false;
      continue;
    }
    const Token* t = peek(p);
    if (t == nullptr || is_punct(*t, ',') || is_punct(*t, ';')) break;
    empty = false;
    // The second mark of `<<` or `||` is no operand's start.
    bool starts_operand = operand && !glued;
    glued = t->kind == TokenKind::Punct && t->spacing == Spacing::Joint;
    if (peek_op(p, "::") && peek_at(p, 2) != nullptr &&
        is_punct(*peek_at(p, 2), '<')) {
      push_token(out, bump(p));
      push_token(out, bump(p));
      if (!take_turbofish(p, out)) return false;
      operand = false;
    } else if (starts_operand && is_punct(*t, '<')) {
      // A qualified path, `<Vec<u8, A> as Tr>::C`, whose type may hold commas.
      if (!parse_type(p, out, false)) return false;
      operand = false;
    } else if (is_ident(*t, "as")) {
      push_token(out, bump(p));
      if (!parse_type(p, out, false)) return false;
      operand = false;
    } else if (starts_operand && is_punct(*t, '|')) {
      push_token(out, bump(p));
      if (t->spacing == Spacing::Joint && peek_punct(p, '|')) {
        push_token(out, bump(p));  // `||`, a closure without parameters
      } else {
        while (!peek_punct(p, '|')) {
          if (at_end(p)) return expected(p, "`|`");
          push_tree(out, p);
        }
        push_token(out, bump(p));
      }
      operand = true;
    } else {
      bool word = t->kind == TokenKind::Ident && !is_keyword(t->text);
      bool value = word || t->kind == TokenKind::Literal ||
                   t->kind == TokenKind::Open || is_ident(*t, "self") ||
                   is_ident(*t, "true") || is_ident(*t, "false");
      bool postfix = is_punct(*t, '?');
      push_tree(out, p);
      operand = !(value || postfix);
    }
  }
  if (empty) return expected(p, "expression");
  return true;
}

bool parse_const_arg(Parser& p, Tokens& out) {
  if (take_whole_group(p, out)) return true;
  const Token* t = peek(p);
  if (t == nullptr) return expected(p, "constant");
  if (is_open(*t, Delimiter::Brace) || t->kind == TokenKind::Literal ||
      is_ident(*t, "true") || is_ident(*t, "false")) {
    push_tree(out, p);
    return true;
  }
  if (is_punct(*t, '-')) {
    push_token(out, bump(p));
    const Token* lit = peek(p);
    if (lit == nullptr || lit->kind != TokenKind::Literal)
      return expected(p, "literal");
    push_token(out, bump(p));
    return true;
  }
  Path path;
  if (!parse_path(p, path, PathStyle::Expr)) return false;
  push_path(out, std::move(path));
  return true;
}

}  // namespace tolvar
