/*
 * Decides which tokens stand for the interner in generated code, trying three sources in a fixed
 * order: a `has_interner` attribute, a `HasInterner` bound on the single generic parameter, then
 * an `Interner` bound on it. find_interner drives the rest and returns on the attribute before it
 * counts parameters, so a definition with several parameters is accepted when it carries one. Only
 * the `HasInterner` case changes the view. A definition that fits none of the three ends in
 * stop().
 */
#include "derive/interner.h"

#include <algorithm>
#include <string>

#include "syntax/cursor.h"
#include "syntax/fixed_syntax.h"
#include "syntax/parser.h"
#include "tokens/quote.h"
#include "tokens/stop.h"

namespace tolvar {
namespace {

// The same `_I` is spelled in all three templates: the added parameter, its own predicate and the
// `Interner = _I` binding have to agree.
constexpr auto kFreshInterner = make_template("_I");
constexpr auto kFreshIsInterner =
    make_template("_I : :: tolvar_ir :: interner :: Interner");
constexpr auto kParamHasFresh = make_template(
    "$PARAM : :: tolvar_ir :: interner :: HasInterner < Interner = _I >");

// A leading `::`, a second segment or generic arguments make it a different path, so
// `a::has_interner` does not match.
bool is_single_ident(const Path& path, std::string_view text) {
  return path.leading_colons.empty() && path.segments.size() == 1 &&
         path.segments[0].arguments.kind == PathArguments::Kind::None &&
         path.segments[0].ident.text == text;
}

[[noreturn]] void bad_argument(std::string message) {
  stop("Expected has_interner argument: " + debug_form(ParseError{message}));
}

// The derives write the argument as a type, which the compiler has never
// parsed as one: past the limit its later passes would overflow their stack
// on it. Groups count as well as types, since an expression or a type that
// does not parse may still hold groups that the compiler reads into.
void check_depth(const TokenStream& argument) {
  // For `( [ a ] ) ( b )` the depth runs 1, 2, 1, 0, 1, 0 and the deepest stays 2: groups side by
  // side do not add up.
  int depth = 0;
  int deepest = 0;
  for (const Token& t : argument) {
    if (t.kind == TokenKind::Open) deepest = std::max(deepest, ++depth);
    if (t.kind == TokenKind::Close) --depth;
  }
  Type type;
  // A parse failure of another kind is passed over here; the argument is then returned as written,
  // provided its groups are within the limit.
  std::optional<ParseError> error =
      parse_type(argument, type, ParseLimits{kMaxInternerNesting, 0});
  if (deepest > kMaxInternerNesting ||
      (error && error->limit == ParseError::Limit::Nesting))
    stop("has_interner argument nested deeper than " +
         std::to_string(kMaxInternerNesting) + " levels is not supported");
}

}  // namespace

std::optional<TokenStream> has_interner_attr(const DeriveInput& input) {
  for (const Attribute& attr : input.attrs) {
    if (!is_single_ident(attr.path, "has_interner")) continue;
    const std::string expected_form = "#[has_interner(...)]";
    ParseState state;
    Parser p = top_parser(state, attr.rest);
    const Token* first = peek(p);
    if (first == nullptr)
      bad_argument("expected attribute arguments in parentheses: " +
                   expected_form);
    if (is_punct(*first, '='))
      bad_argument("expected parentheses: " + expected_form);
    if (first->kind != TokenKind::Open)
      bad_argument("unexpected token in attribute arguments");
    // The index has to be taken before bump moves past the group. The copy runs from open + 1 up
    // to, but not including, open + skip: with open 0 and skip 3 it takes tokens 1 and 2 and
    // leaves the delimiters behind.
    std::size_t open = settle(p);
    bump(p);
    if (!at_end(p)) bad_argument("unexpected token in attribute arguments");
    const Token* begin = attr.rest.data() + open + 1;
    TokenStream argument(begin, begin + attr.rest[open].skip - 1);
    check_depth(argument);
    return argument;
  }
  return std::nullopt;
}

std::optional<Token> bounded_by_trait(const GenericParam& param,
                                      std::string_view name) {
  if (param.kind != GenericParam::Kind::Type) return std::nullopt;
  for (const Bound& bound : param.bounds) {
    if (bound.kind != Bound::Kind::Trait) continue;
    // Only the last segment's name is compared, so `a::b::HasInterner` counts and arguments
    // written on it play no part.
    const std::vector<PathSegment>& segments = bound.trait.path.segments;
    if (!segments.empty() && segments.back().ident.text == name)
      return param.name.front();
  }
  return std::nullopt;
}

std::optional<Token> has_interner(const GenericParam& param) {
  return bounded_by_trait(param, "HasInterner");
}

std::optional<Token> is_interner(const GenericParam& param) {
  return bounded_by_trait(param, "Interner");
}

// The returned reference points into `input`. Lifetimes and constants count too, so `<'a, T>` has
// two parameters and stops.
const GenericParam& get_generic_param(const DeriveInput& input) {
  const std::vector<GenericParam>& params = input.generics.params;
  if (params.empty())
    stop(
        "deriving this trait requires a single type parameter or a "
        "`#[has_interner]` attr");
  if (params.size() > 1)
    stop("deriving this trait only works with a single type parameter");
  return params.front();
}

std::optional<Token> get_generic_param_name(const DeriveInput& input) {
  const GenericParam& param = get_generic_param(input);
  if (param.kind != GenericParam::Kind::Type) return std::nullopt;
  return param.name.front();
}

FoundInterner find_interner(StructureView& view) {
  const DeriveInput& input = *view.input;
  if (std::optional<TokenStream> tokens = has_interner_attr(input))
    return {std::move(*tokens), DeriveKind::ByAttribute};
  const GenericParam& param = get_generic_param(input);
  // Asked before is_interner, so a parameter with both bounds takes this branch. For `<T:
  // HasInterner>` the implementation gains `_I`, the predicate that `_I` is an Interner, and the
  // predicate that ties `T`'s interner to `_I`.
  if (std::optional<Token> name = has_interner(param)) {
    add_generic_param(view, fixed_generic_param(quote(kFreshInterner)));
    add_where_predicate(view, fixed_where_predicate(quote(kFreshIsInterner)));
    add_where_predicate(view, fixed_where_predicate(quote(
                                  kParamHasFresh, {arg("PARAM", *name)})));
    return {quote(kFreshInterner), DeriveKind::ByHasInternerBound};
  }
  // The parameter already is the interner, so the view stays as it was.
  if (std::optional<Token> name = is_interner(param))
    return {TokenStream{*name}, DeriveKind::ByInternerBound};
  stop(
      "deriving this trait requires a parameter that implements HasInterner or "
      "Interner");
}

}  // namespace tolvar
