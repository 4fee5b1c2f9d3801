// Paths and their generic arguments.
#include "syntax/parse_rules.h"

namespace tolvar {
namespace {

bool is_path_keyword(std::string_view text) {
  return text == "self" || text == "Self" || text == "super" || text == "crate";
}

bool parse_segment_ident(Parser& p, Token& out, PathStyle style) {
  const Token* t = peek(p);
  if (t == nullptr || t->kind != TokenKind::Ident ||
      (style != PathStyle::Attribute && is_keyword(t->text) &&
       !is_path_keyword(t->text)))
    return expected(p, "identifier");
  out = bump(p);
  return true;
}

// `Fn(A, B) -> C`: the group with its types, then the optional return type.
bool parse_paren_args(Parser& p, PathArguments& out) {
  out.kind = PathArguments::Kind::Paren;
  std::size_t open = settle(p);
  Parser sub = group_parser(p, open);
  push_token(out.paren, p.state->tokens[open]);
  while (!at_end(sub)) {
    if (!parse_type(sub, out.paren, true)) return false;
    Token comma;
    if (eat_punct(sub, ',', &comma)) {
      push_token(out.paren, comma);
    } else if (!expect_end(sub)) {
      return false;
    }
  }
  push_token(out.paren, p.state->tokens[open + p.state->tokens[open].skip]);
  p.pos = tree_end(p.state->tokens, open);
  if (peek_op(p, "->")) {
    push_token(out.paren, bump(p));
    push_token(out.paren, bump(p));
    if (!parse_type(p, out.paren, false)) return false;
  }
  return true;
}

// Whether a type argument just parsed is a lone name, perhaps with angle
// arguments of its own (`Name`, `Name<'a>`, `Name::<'a>`): the left side of a
// binding `Name = Type` or a constraint `Name: Bounds` when one of those
// follows.
bool is_assoc_name(const Tokens& value) {
  if (value.pieces.size() != 1 || value.pieces[0].path.size() != 1)
    return false;
  const Path& path = value.pieces[0].path[0];
  if (!path.group_opens.empty() || !path.leading_colons.empty() ||
      path.segments.size() != 1)
    return false;
  const PathSegment& seg = path.segments[0];
  return !is_keyword(seg.ident.text) &&
         seg.arguments.kind != PathArguments::Kind::Paren;
}

bool parse_generic_argument(Parser& p, GenericArgument& out) {
  const Token* after = peek_at(p, 2);
  if (peek_lifetime(p) && !(after != nullptr && is_punct(*after, '+'))) {
    out.kind = GenericArgument::Kind::Lifetime;
    push_token(out.value, bump(p));
    push_token(out.value, bump(p));
    return true;
  }
  const Token* t = peek(p);
  if (t == nullptr) return expected(p, "generic argument");
  if (t->kind == TokenKind::Literal || is_open(*t, Delimiter::Brace) ||
      is_ident(*t, "true") || is_ident(*t, "false") ||
      (is_punct(*t, '-') && peek_at(p, 1) != nullptr &&
       peek_at(p, 1)->kind == TokenKind::Literal)) {
    out.kind = GenericArgument::Kind::Const;
    return parse_const_arg(p, out.value);
  }
  // The name of a binding or constraint is read as a type first and turned
  // into one only when `=` or `:` follows: reading it on trial and again as
  // a type would read nested arguments twice at every level.
  out.kind = GenericArgument::Kind::Type;
  if (!parse_type(p, out.value, true)) return false;
  if (!is_assoc_name(out.value)) return true;
  bool binding = peek_punct(p, '=') && !peek_op(p, "==") && !peek_op(p, "=>");
  bool constraint = peek_punct(p, ':') && !peek_op(p, "::");
  if (!binding && !constraint) return true;
  push_token(out.value, bump(p));
  if (binding) {
    out.kind = GenericArgument::Kind::Binding;
    return parse_type(p, out.value, true);
  }
  out.kind = GenericArgument::Kind::Constraint;
  return parse_bounds(p, out.bounds, true);
}

}  // namespace

bool parse_angle_args(Parser& p, PathArguments& out) {
  out.kind = PathArguments::Kind::Angle;
  out.open = bump(p);
  while (true) {
    Token close;
    if (eat_punct(p, '>', &close)) {
      out.close = close;
      return true;
    }
    GenericArgument arg;
    if (!parse_generic_argument(p, arg)) return false;
    Token comma;
    if (eat_punct(p, ',', &comma)) {
      arg.comma = comma;
    } else if (!peek_punct(p, '>')) {
      return expected(p, "`,` or `>`");
    }
    out.args.push_back(std::move(arg));
  }
}

bool parse_path(Parser& p, Path& out, PathStyle style) {
  if (at_whole_group(p)) {
    Nesting nesting(p);
    if (too_deep(p)) return false;
    // A path that a macro substituted keeps its group when the group holds
    // exactly one path.
    const std::size_t open = p.pos;
    Path inner;
    auto rule = [&](Parser& sub) { return parse_path(sub, inner, style); };
    switch (try_whole_group(p, rule, true)) {
      case TrialOutcome::Whole:
        inner.group_opens.insert(inner.group_opens.begin(),
                                 p.state->tokens[open]);
        inner.group_closes.push_back(
            p.state->tokens[open + p.state->tokens[open].skip]);
        out = std::move(inner);
        return true;
      case TrialOutcome::AsTried:
        out = std::move(inner);
        return true;
      case TrialOutcome::Failed:
        return false;
      case TrialOutcome::ReadThrough:
        break;
    }
  }
  if (peek_op(p, "::")) take_op(p, "::", out.leading_colons);
  while (true) {
    PathSegment seg;
    if (!parse_segment_ident(p, seg.ident, style)) return false;
    if (style != PathStyle::Expr && peek_punct(p, '<') && !peek_op(p, "<=")) {
      if (!parse_angle_args(p, seg.arguments)) return false;
    } else if (peek_op(p, "::") && peek_at(p, 2) != nullptr &&
               is_punct(*peek_at(p, 2), '<') && style != PathStyle::Attribute) {
      take_op(p, "::", seg.arguments.turbofish);
      if (!parse_angle_args(p, seg.arguments)) return false;
    } else if (style == PathStyle::Type) {
      const Token* t = peek(p);
      if (t != nullptr && is_open(*t, Delimiter::Parenthesis) &&
          !parse_paren_args(p, seg.arguments))
        return false;
    }
    out.segments.push_back(std::move(seg));
    const Token* after = peek_at(p, 2);
    if (peek_op(p, "::") && after != nullptr && is_ident(*after)) {
      take_op(p, "::", out.separators);
      continue;
    }
    return true;
  }
}

}  // namespace tolvar
