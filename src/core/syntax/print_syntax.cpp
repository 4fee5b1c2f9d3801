/*
 * Writes parsed syntax back into a flat token stream, appending to `out`. print_tokens and
 * print_path call each other, since a piece may hold a path and a path's arguments hold pieces.
 * Generic arguments are reordered on the way and may gain commas, so the skip of each group that
 * can hold a path is worked out again from its printed length.
 */
#include "syntax/print_syntax.h"

#include "tokens/token_stream.h"

namespace tolvar {
namespace {

// For runs copied unchanged: skips are relative, so whole groups inside them stay correct.
void print_raw(TokenStream& out, const std::vector<Token>& tokens) {
  out.insert(out.end(), tokens.begin(), tokens.end());
}

// Groups are written as Open and Close pieces; their skips are set again
// here since the printed content may differ in length from the input's.
struct GroupFixer {
  // Indexes in `out` of the groups still open, innermost last.
  std::vector<std::size_t> opens;
};

// In `( Vec < T , 'a > , )` the Open has a skip of 9. Sorting adds one comma, the Close lands at
// index 10, and the skip becomes 10. A Close with no Open before it is dropped.
void emit(TokenStream& out, const Token& t, GroupFixer& groups) {
  if (t.kind == TokenKind::Open) {
    groups.opens.push_back(out.size());
    out.push_back(t);
  } else if (t.kind == TokenKind::Close && !groups.opens.empty()) {
    std::size_t open = groups.opens.back();
    groups.opens.pop_back();
    out[open].skip = static_cast<std::uint32_t>(out.size() - open);
    out.push_back(t);
  } else if (t.kind != TokenKind::Close) {
    out.push_back(t);
  }
}

int group_rank(GenericArgument::Kind kind) {
  switch (kind) {
    case GenericArgument::Kind::Lifetime:
      return 0;
    case GenericArgument::Kind::Type:
    case GenericArgument::Kind::Const:
      return 1;
    case GenericArgument::Kind::Binding:
    case GenericArgument::Kind::Constraint:
      return 2;
  }
  return 1;
}

void print_arguments(TokenStream& out, const PathArguments& args) {
  switch (args.kind) {
    case PathArguments::Kind::None:
      return;
    case PathArguments::Kind::Paren:
      print_tokens(out, args.paren);
      return;
    case PathArguments::Kind::Angle:
      break;
  }
  print_raw(out, args.turbofish);
  out.push_back(args.open);
  bool previous_lacks_comma = false;
  bool any = false;
  // One pass per rank keeps the written order within a rank. `Vec < T , 'a >` prints `'a` first;
  // it has no comma, so one is added before `T`, which keeps its own.
  for (int rank = 0; rank < 3; ++rank) {
    for (const GenericArgument& a : args.args) {
      if (group_rank(a.kind) != rank) continue;
      if (any && previous_lacks_comma) out.push_back(make_punct(','));
      print_tokens(out, a.value);
      if (a.kind == GenericArgument::Kind::Constraint)
        print_bounds(out, a.bounds);
      if (a.comma) out.push_back(*a.comma);
      previous_lacks_comma = !a.comma;
      any = true;
    }
  }
  out.push_back(args.close);
}

void print_bound(TokenStream& out, const Bound& bound) {
  if (bound.kind == Bound::Kind::Trait) {
    print_trait_bound(out, bound.trait);
  } else {
    print_tokens(out, bound.lifetime);
  }
  if (bound.plus) out.push_back(*bound.plus);
}

}  // namespace

void print_tokens(TokenStream& out, const Tokens& tokens) {
  // Local to each call, so an Open and its Close must be in the same Tokens.
  GroupFixer groups;
  for (const Piece& piece : tokens.pieces) {
    if (!piece.path.empty()) {
      print_path(out, piece.path.front());
    } else {
      emit(out, piece.token, groups);
    }
  }
}

void print_path(TokenStream& out, const Path& path) {
  std::vector<std::size_t> opens;
  for (const Token& t : path.group_opens) {
    opens.push_back(out.size());
    out.push_back(t);
  }
  print_raw(out, path.leading_colons);
  for (std::size_t i = 0; i < path.segments.size(); ++i) {
    if (i > 0) {
      // Each `::` is stored as two tokens: segment 2 is preceded by separators 2 and 3.
      out.push_back(path.separators[2 * (i - 1)]);
      out.push_back(path.separators[2 * (i - 1) + 1]);
    }
    out.push_back(path.segments[i].ident);
    print_arguments(out, path.segments[i].arguments);
  }
  // Closes are kept innermost first, matching the opens from the back.
  for (std::size_t i = 0; i < path.group_closes.size(); ++i) {
    // With three opens, the first close pairs with opens[2].
    std::size_t open = opens[opens.size() - 1 - i];
    out[open].skip = static_cast<std::uint32_t>(out.size() - open);
    out.push_back(path.group_closes[i]);
  }
}

void print_trait_bound(TokenStream& out, const TraitBound& bound) {
  std::size_t open = out.size();
  if (bound.paren_open) out.push_back(*bound.paren_open);
  print_raw(out, bound.modifier);
  print_raw(out, bound.for_lifetimes);
  print_path(out, bound.path);
  // Relies on `paren_open` being set too, as `open` is then its index.
  if (bound.paren_close) {
    out[open].skip = static_cast<std::uint32_t>(out.size() - open);
    out.push_back(*bound.paren_close);
  }
}

void print_bounds(TokenStream& out, const std::vector<Bound>& bounds) {
  for (const Bound& b : bounds) print_bound(out, b);
}

void print_where_predicate(TokenStream& out, const WherePredicate& predicate) {
  print_raw(out, predicate.for_lifetimes);
  print_tokens(out, predicate.bounded);
  out.push_back(predicate.colon);
  print_bounds(out, predicate.bounds);
}

void print_attributes(TokenStream& out, const std::vector<Attribute>& attrs) {
  // Attributes are copied as written, with no sorting inside them.
  for (const Attribute& a : attrs) print_raw(out, a.tokens);
}

}  // namespace tolvar
