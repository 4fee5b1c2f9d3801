// Generic parameter lists and where-clauses.
#include "syntax/parse_rules.h"

namespace tolvar {
namespace {

// Reads an item's generic parameter list and its where-clause into the syntax structures.
// `parse_generics` loops over `parse_generic_param`, and `parse_where_clause` loops over
// `parse_where_predicate`; both share the helpers for a single `:` and for lifetime bounds.
// Colons, commas, `=` and angle brackets are stored beside what they separate. A colon counts only
// when it does not begin `::`.
bool peek_colon(Parser& p) { return peek_punct(p, ':') && !peek_op(p, "::"); }

// A lifetime is two tokens, the quote and the name, so each bound takes two bumps. No bound at all
// and a trailing `+` both succeed: `'a + 'b +` gives two bounds, each with its plus.
bool parse_lifetime_bounds(Parser& p, std::vector<Bound>& out) {
  while (peek_lifetime(p)) {
    Bound b;
    b.kind = Bound::Kind::Lifetime;
    push_token(b.lifetime, bump(p));
    push_token(b.lifetime, bump(p));
    Token plus;
    bool more = eat_punct(p, '+', &plus);
    if (more) b.plus = plus;
    out.push_back(std::move(b));
    if (!more) break;
  }
  return true;
}

}  // namespace

bool parse_generic_param(Parser& p, GenericParam& out, bool after_lifetimes) {
  if (!parse_attributes(p, out.attrs)) return false;
  if (peek_lifetime(p)) {
    out.kind = GenericParam::Kind::Lifetime;
    if (after_lifetimes) {
      const Token* quote = peek(p);
      const Token* name = peek_at(p, 1);
      return fail_at(p,
                     "lifetime parameters must be declared before type and "
                     "const parameters",
                     quote->span, name->span);
    }
    parse_lifetime(p, out.name);
    Token colon;
    if (peek_colon(p) && eat_punct(p, ':', &colon)) {
      out.colon = colon;
      if (!parse_lifetime_bounds(p, out.bounds)) return false;
    }
    return true;
  }
  Token kw;
  if (eat_ident(p, "const", &kw)) {
    out.kind = GenericParam::Kind::Const;
    out.const_kw.push_back(kw);
    Token ident;
    if (!parse_ident(p, ident)) return false;
    out.name.push_back(ident);
    Token colon;
    // Unlike the other two kinds, a const parameter cannot do without its colon and type.
    if (!peek_colon(p) || !eat_punct(p, ':', &colon)) return expected(p, "`:`");
    out.colon = colon;
    if (!parse_type(p, out.const_type, false)) return false;
    Token eq;
    if (eat_punct(p, '=', &eq)) {
      out.eq = eq;
      return parse_const_arg(p, out.default_value);
    }
    return true;
  }
  out.kind = GenericParam::Kind::Type;
  Token ident;
  if (!parse_ident(p, ident)) return false;
  out.name.push_back(ident);
  Token colon;
  if (peek_colon(p) && eat_punct(p, ':', &colon)) {
    out.colon = colon;
    if (!parse_bounds(p, out.bounds, true)) return false;
  }
  Token eq;
  if (eat_punct(p, '=', &eq)) {
    out.eq = eq;
    return parse_type(p, out.default_value, true);
  }
  return true;
}

bool parse_generics(Parser& p, Generics& out) {
  if (!peek_punct(p, '<')) return true;
  out.lt = bump(p);
  bool after_lifetimes = false;
  while (true) {
    Token gt;
    // Testing for `>` before each parameter is what lets both `<>` and the trailing comma in
    // `<T,>` through.
    if (eat_punct(p, '>', &gt)) {
      out.gt = gt;
      return true;
    }
    GenericParam param;
    if (!parse_generic_param(p, param, after_lifetimes)) return false;
    // Once set, the flag stays set: `<'a, T>` passes, while `<T, 'a>` fails at `'a`.
    if (param.kind != GenericParam::Kind::Lifetime) after_lifetimes = true;
    Token comma;
    if (eat_punct(p, ',', &comma)) {
      param.comma = comma;
    } else if (!peek_punct(p, '>')) {
      return expected(p, "`,` or `>`");
    }
    out.params.push_back(std::move(param));
  }
}

bool parse_where_predicate(Parser& p, WherePredicate& out) {
  if (peek_ident(p, "for") && !parse_for_lifetimes(p, out.for_lifetimes))
    return false;
  // Remembered before the tokens are consumed, because the same answer picks the bounds rule after
  // the colon.
  bool lifetime = peek_lifetime(p);
  if (lifetime) {
    push_token(out.bounded, bump(p));
    push_token(out.bounded, bump(p));
  } else if (!parse_type(p, out.bounded, true)) {
    return false;
  }
  if (!peek_colon(p) || !eat_punct(p, ':', &out.colon))
    return expected(p, "`:`");
  return lifetime ? parse_lifetime_bounds(p, out.bounds)
                  : parse_bounds(p, out.bounds, true);
}

bool parse_where_clause(Parser& p, std::optional<WhereClause>& out) {
  Token kw;
  if (!eat_ident(p, "where", &kw)) return true;
  // Filled before any predicate is read, so a bare `where` still counts as a clause when
  // `parse_struct_body` tests for one.
  out.emplace();
  out->where_kw = kw;
  while (true) {
    const Token* t = peek(p);
    // The `{` or `;` stays unconsumed, since the item rules need it to choose or finish the body.
    if (t == nullptr || is_open(*t, Delimiter::Brace) || is_punct(*t, ';'))
      return true;
    WherePredicate pred;
    if (!parse_where_predicate(p, pred)) return false;
    Token comma;
    bool more = eat_punct(p, ',', &comma);
    if (more) pred.comma = comma;
    out->predicates.push_back(std::move(pred));
    if (!more) return true;
  }
}

}  // namespace tolvar
