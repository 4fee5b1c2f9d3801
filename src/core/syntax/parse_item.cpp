// The derive input: attributes, visibility, the definition with its fields or
// variants.
#include "syntax/parse_rules.h"

namespace tolvar {
namespace {

// Parses a whole struct, enum or union definition into a `DeriveInput`. `parse_derive_input` reads
// attributes, visibility, keyword, name and generics in source order, then hands over to the body
// rule for that keyword, and fails if anything is left after it. Bodies are read through a
// sub-parser confined to their group, while the outer parser jumps past the group. The rules for
// identifiers, attributes and visibility serve the item, its variants and its fields alike.
bool peek_group(Parser& p, Delimiter d) {
  const Token* t = peek(p);
  return t != nullptr && is_open(*t, d);
}

// The fields in the brace or parenthesis group at the parser's position:
// `name: Type` when named, `Type` when not.
bool parse_fields(Parser& p, FieldsKind kind, Fields& out) {
  out.kind = kind;
  Parser sub = group_parser(p, settle(p));
  // The outer position moves past the group before the fields are read, so from here on only `sub`
  // advances and the caller resumes after the closing token.
  p.pos = tree_end(p.state->tokens, p.pos);
  Type ty;  // checked, then dropped
  while (!at_end(sub)) {
    Field f;
    if (!parse_attributes(sub, f.attrs)) return false;
    skip_visibility(sub, nullptr);
    if (kind == FieldsKind::Named) {
      Token ident;
      if (!parse_ident(sub, ident)) return false;
      f.ident = ident;
      if (!peek_punct(sub, ':') || peek_op(sub, "::"))
        return expected(sub, "`:`");
      bump(sub);
    }
    // One buffer serves all the fields; without clearing it, the pieces of earlier types would
    // pile up.
    ty.pieces.clear();
    if (!parse_type(sub, ty, true)) return false;
    out.fields.push_back(std::move(f));
    // A field must be followed by a comma or the end of the group. `a: u8,` ends cleanly because
    // the loop then finds the end, while `a: u8 b` fails at `b`.
    if (!eat_punct(sub, ',') && !expect_end(sub)) return false;
  }
  return true;
}

bool parse_variants(Parser& p, std::vector<Variant>& out) {
  Parser sub = group_parser(p, settle(p));
  p.pos = tree_end(p.state->tokens, p.pos);
  while (!at_end(sub)) {
    Variant v;
    if (!parse_attributes(sub, v.attrs)) return false;
    skip_visibility(sub, nullptr);
    if (!parse_ident(sub, v.ident)) return false;
    if (peek_group(sub, Delimiter::Brace)) {
      if (!parse_fields(sub, FieldsKind::Named, v.fields)) return false;
    } else if (peek_group(sub, Delimiter::Parenthesis)) {
      if (!parse_fields(sub, FieldsKind::Unnamed, v.fields)) return false;
    }
    // The discriminant comes after the optional fields, so `A = 3` and `A(u8) = 3` are both read.
    if (eat_punct(sub, '=') && !parse_expr(sub, v.discriminant)) return false;
    out.push_back(std::move(v));
    if (!eat_punct(sub, ',') && !expect_end(sub)) return false;
  }
  return true;
}

bool parse_struct_body(Parser& p, DeriveInput& out) {
  if (!parse_where_clause(p, out.generics.where_clause)) return false;
  const Token* t = peek(p);
  if (t != nullptr && is_open(*t, Delimiter::Brace)) {
    out.last_span = t->span;
    return parse_fields(p, FieldsKind::Named, out.fields);
  }
  // A tuple struct takes its where-clause after the fields, as in `struct S<T>(T) where T: Copy;`.
  // If a clause was already read, a parenthesis group here falls through to the error below.
  if (t != nullptr && is_open(*t, Delimiter::Parenthesis) &&
      !out.generics.where_clause) {
    if (!parse_fields(p, FieldsKind::Unnamed, out.fields)) return false;
    if (!parse_where_clause(p, out.generics.where_clause)) return false;
    t = peek(p);
    if (t == nullptr || !is_punct(*t, ';')) return expected(p, "`;`");
    out.last_span = bump(p).span;
    return true;
  }
  if (t != nullptr && is_punct(*t, ';')) {
    out.fields.kind = FieldsKind::Unit;
    out.last_span = bump(p).span;
    return true;
  }
  // `where` and `(` are offered only while no clause has been read, matching what the branches
  // above would accept.
  return expected(
      p, out.generics.where_clause ? "`{` or `;`" : "`where`, `{`, `(` or `;`");
}

bool parse_braced_body(Parser& p, DeriveInput& out) {
  if (!parse_where_clause(p, out.generics.where_clause)) return false;
  const Token* t = peek(p);
  if (t == nullptr || !is_open(*t, Delimiter::Brace)) return expected(p, "`{`");
  out.last_span = t->span;
  if (out.kind == DeriveInput::Kind::Enum)
    return parse_variants(p, out.variants);
  return parse_fields(p, FieldsKind::Named, out.fields);
}

}  // namespace

bool parse_derive_input(Parser& p, DeriveInput& out) {
  if (!parse_attributes(p, out.attrs)) return false;
  SpanId vis = kCallSite;
  skip_visibility(p, &vis);
  const Token* kw = peek(p);
  if (kw != nullptr && is_ident(*kw, "struct")) {
    out.kind = DeriveInput::Kind::Struct;
  } else if (kw != nullptr && is_ident(*kw, "enum")) {
    out.kind = DeriveInput::Kind::Enum;
  } else if (kw != nullptr && is_ident(*kw, "union")) {
    out.kind = DeriveInput::Kind::Union;
  } else {
    return expected(p, "`struct`, `enum` or `union`");
  }
  // The item starts at its first attribute, else at `pub`, else at the keyword. `vis` keeps
  // `kCallSite` when no `pub` was found, so that value stands for no visibility here.
  out.first_span = !out.attrs.empty() ? out.attrs.front().tokens.front().span
                   : vis != kCallSite ? vis
                                      : kw->span;
  bump(p);
  if (!parse_ident(p, out.ident)) return false;
  if (!parse_generics(p, out.generics)) return false;
  bool body = out.kind == DeriveInput::Kind::Struct ? parse_struct_body(p, out)
                                                    : parse_braced_body(p, out);
  return body && expect_end(p);
}

// Keywords and `_` are rejected with a message naming them. On failure nothing is consumed and
// `out` keeps its value.
bool parse_ident(Parser& p, Token& out) {
  const Token* t = peek(p);
  if (t == nullptr || t->kind != TokenKind::Ident)
    return expected(p, "identifier");
  if (is_keyword(t->text) || t->text == "_")
    return fail(
        p, "expected identifier, found keyword `" + std::string(t->text) + "`");
  out = bump(p);
  return true;
}

bool parse_attributes(Parser& p, std::vector<Attribute>& out) {
  while (peek_punct(p, '#')) {
    const Token* next = peek_at(p, 1);
    if (next == nullptr || !is_open(*next, Delimiter::Bracket))
      return fail(p, "expected `[` after `#`");
    Attribute a;
    a.tokens.push_back(bump(p));
    std::size_t open = settle(p);
    // `skip` is the distance from the opening token to its closing one, so the bound is inclusive.
    // With `[` at index 1 and a skip of 2, tokens 1 to 3 are copied, the last being `]`.
    for (std::size_t i = open; i <= open + p.state->tokens[open].skip; ++i)
      a.tokens.push_back(p.state->tokens[i]);
    Parser sub = group_parser(p, open);
    if (!parse_path(sub, a.path, PathStyle::Attribute)) return false;
    // Whatever the path rule left unread inside the brackets is kept raw: `#[a::b(c)]` gives the
    // path `a::b` and the rest `(c)`.
    a.rest.assign(p.state->tokens + sub.pos, p.state->tokens + sub.end);
    p.pos = tree_end(p.state->tokens, open);
    out.push_back(std::move(a));
  }
  return true;
}

void skip_visibility(Parser& p, SpanId* first) {
  const Token* t = peek(p);
  if (t == nullptr || !is_ident(*t, "pub")) return;
  if (first != nullptr) *first = t->span;
  bump(p);
  const Token* group = peek(p);
  if (group == nullptr || !is_open(*group, Delimiter::Parenthesis)) return;
  // `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`; any other
  // parenthesis group is a tuple field's type.
  Parser sub = group_parser(p, settle(p));
  const Token* inner = peek(sub);
  bool restricted = false;
  if (inner != nullptr && is_ident(*inner, "in")) {
    restricted = true;
  } else if (inner != nullptr &&
             (is_ident(*inner, "crate") || is_ident(*inner, "self") ||
              is_ident(*inner, "super"))) {
    bump(sub);
    // The keyword must fill the group alone. `pub (crate::A)` has more after `crate`, so the group
    // is left in place for the field's type to be parsed from it.
    restricted = at_end(sub);
  }
  if (restricted) p.pos = tree_end(p.state->tokens, p.pos);
}

}  // namespace tolvar
