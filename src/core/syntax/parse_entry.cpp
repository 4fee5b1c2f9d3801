// The whole-stream entry points of the parser. They live apart from the
// rules they run, so that no rule is inlined into each of them.
#include "syntax/parse_rules.h"
#include "syntax/parser.h"

namespace tolvar {
namespace {

// A plain pointer to a two-argument rule. The callers name `Node` explicitly, which fixes this
// type and so picks the rule among overloads that share its name.
template <typename Node>
using Rule = bool (*)(Parser&, Node&);

// Succeeds only if the rule accepts and nothing is left in the range, so trailing tokens are an
// error. On failure `out` may be partly filled and should not be used.
template <typename Node>
std::optional<ParseError> parse_whole(const TokenStream& tokens, Node& out,
                                      Rule<Node> rule,
                                      ParseLimits limits = {}) {
  ParseState state;
  state.limits = limits;
  Parser p = top_parser(state, tokens);
  if (rule(p, out) && expect_end(p)) return std::nullopt;
  return state.error;
}

// Binds the third argument, which the two-argument rule type has no place for.
bool generic_param_rule(Parser& p, GenericParam& out) {
  return parse_generic_param(p, out, false);
}
bool type_rule(Parser& p, Type& out) { return parse_type(p, out, true); }

}  // namespace

std::optional<ParseError> parse_derive_input(const TokenStream& tokens,
                                             DeriveInput& out,
                                             ParseLimits limits) {
  return parse_whole<DeriveInput>(tokens, out, parse_derive_input, limits);
}

// Takes no limits, so the defaults hold: nesting up to kMaxNesting and a stack floor of 0, which
// means no stack check.
std::optional<ParseError> parse_generic_param(const TokenStream& tokens,
                                              GenericParam& out) {
  return parse_whole<GenericParam>(tokens, out, generic_param_rule);
}

std::optional<ParseError> parse_where_predicate(const TokenStream& tokens,
                                                WherePredicate& out) {
  return parse_whole<WherePredicate>(tokens, out, parse_where_predicate);
}

std::optional<ParseError> parse_trait_bound(const TokenStream& tokens,
                                            TraitBound& out) {
  return parse_whole<TraitBound>(tokens, out, parse_trait_bound);
}

std::optional<ParseError> parse_type(const TokenStream& tokens, Type& out,
                                     ParseLimits limits) {
  return parse_whole<Type>(tokens, out, type_rule, limits);
}

std::optional<ParseError> parse_ident(const TokenStream& tokens, Token& out) {
  return parse_whole<Token>(tokens, out, parse_ident);
}

}  // namespace tolvar
