// Bounds on parameters, in where-clauses and in trait objects.
#include "syntax/parse_rules.h"

namespace tolvar {
namespace {

// Decides whether parse_bounds goes on. `where` is an identifier too, but it is refused here so
// that an empty or finished bound list leaves the clause to the caller.
bool starts_bound(Parser& p) {
  const Token* t = peek(p);
  if (t == nullptr) return false;
  if (peek_lifetime(p) || is_punct(*t, '?') || is_punct(*t, '~') ||
      peek_op(p, "::") || is_open(*t, Delimiter::Parenthesis))
    return true;
  return t->kind == TokenKind::Ident && t->text != "where";
}

// `?`, `~const`, `const`, `async`: what may stand before a trait's path.
void take_modifiers(Parser& p, std::vector<Token>& out) {
  while (true) {
    if (peek_punct(p, '?')) {
      out.push_back(bump(p));
    } else if (peek_punct(p, '~') && peek_at(p, 1) != nullptr &&
               is_ident(*peek_at(p, 1), "const")) {
      out.push_back(bump(p));
      out.push_back(bump(p));
    } else if ((peek_ident(p, "const") || peek_ident(p, "async")) &&
               peek_at(p, 1) != nullptr && !is_punct(*peek_at(p, 1), '+') &&
               !is_punct(*peek_at(p, 1), ',')) {
      out.push_back(bump(p));
    } else {
      return;
    }
  }
}

}  // namespace

bool parse_lifetime(Parser& p, std::vector<Token>& out) {
  if (!peek_lifetime(p)) return expected(p, "lifetime");
  out.push_back(bump(p));
  out.push_back(bump(p));
  return true;
}

// Appends the whole binder to `out`, from `for` to the closing `>`. The first loop only finds the
// end and checks the syntax; the second copies the tokens between `begin` and `p.pos`.
bool parse_for_lifetimes(Parser& p, std::vector<Token>& out) {
  // The binder's list is a generic parameter list: lifetimes, with their
  // attributes and bounds. It is kept as written, one tree at a time, so a
  // group in it stays whole.
  const std::size_t begin = p.pos;
  bump(p);  // `for`
  if (!eat_punct(p, '<')) return expected(p, "`<`");
  while (!eat_punct(p, '>')) {
    // Dropped after each round: only the position it leaves in `p` matters.
    GenericParam param;
    if (!parse_generic_param(p, param, false)) return false;
    if (!eat_punct(p, ',') && !peek_punct(p, '>'))
      return expected(p, "`,` or `>`");
  }
  std::size_t i = begin;
  while (i < p.pos) {
    const Token& t = p.state->tokens[i];
    if (t.delimiter == Delimiter::None &&
        (t.kind == TokenKind::Open || t.kind == TokenKind::Close)) {
      ++i;  // what a macro substituted is read through
      continue;
    }
    std::size_t end = tree_end(p.state->tokens, i);
    out.insert(out.end(), p.state->tokens + i, p.state->tokens + end);
    i = end;
  }
  return true;
}

bool parse_trait_bound(Parser& p, TraitBound& out) {
  take_modifiers(p, out.modifier);
  if (peek_ident(p, "for") && !parse_for_lifetimes(p, out.for_lifetimes))
    return false;
  // Modifiers may stand on either side of the binder. Both calls fill the same list, so it does
  // not record which side a modifier came from.
  take_modifiers(p, out.modifier);
  return parse_path(p, out.path, PathStyle::Type);
}

bool parse_bound(Parser& p, Bound& out) {
  Nesting nesting(p);
  if (too_deep(p)) return false;
  if (peek_lifetime(p)) {
    out.kind = Bound::Kind::Lifetime;
    push_token(out.lifetime, bump(p));
    push_token(out.lifetime, bump(p));
    return true;
  }
  const Token* t = peek(p);
  if (t != nullptr && is_open(*t, Delimiter::Parenthesis)) {
    std::size_t open = settle(p);
    // `sub` has its own position, so reading through it leaves `p` at the group. That is why
    // `p.pos` is set past the closing parenthesis by hand once the content has parsed to its end.
    Parser sub = group_parser(p, open);
    out.kind = Bound::Kind::Trait;
    out.trait.paren_open = p.state->tokens[open];
    out.trait.paren_close = p.state->tokens[open + p.state->tokens[open].skip];
    if (!parse_trait_bound(sub, out.trait) || !expect_end(sub)) return false;
    p.pos = tree_end(p.state->tokens, open);
    return true;
  }
  if (peek_ident(p, "use") && peek_at(p, 1) != nullptr &&
      is_punct(*peek_at(p, 1), '<')) {
    // Precise capturing, `use<'a, T>`: kept as written.
    out.kind = Bound::Kind::Other;
    push_token(out.lifetime, bump(p));
    while (true) {
      // Taken before the bump, so the closing `>` is stored too before the loop returns. `use<'a,
      // T>` gives seven tokens, the lifetime counting as two.
      const Token* u = peek(p);
      if (u == nullptr) return expected(p, "`>`");
      push_token(out.lifetime, bump(p));
      if (is_punct(*u, '>')) return true;
    }
  }
  out.kind = Bound::Kind::Trait;
  return parse_trait_bound(p, out.trait);
}

// Reads zero or more bounds; an empty list succeeds. In `'a + Clone +` each bound keeps the `+`
// after it, and the trailing one is accepted because starts_bound then ends the loop. Without
// `allow_plus` at most one bound is read and a `+` stays for the caller.
bool parse_bounds(Parser& p, std::vector<Bound>& out, bool allow_plus) {
  while (starts_bound(p)) {
    Bound b;
    if (!parse_bound(p, b)) return false;
    Token plus;
    bool more = allow_plus && eat_punct(p, '+', &plus);
    if (more) b.plus = plus;
    out.push_back(std::move(b));
    if (!more) break;
  }
  return true;
}

}  // namespace tolvar
