/*
 * Runs the parser's whole-stream entry points on tokens the generators wrote and returns the node
 * by value. A returned error goes to one shared helper that ends the run.
 */
#include "syntax/fixed_syntax.h"

#include <string>

#include "syntax/parser.h"
#include "tokens/printer.h"
#include "tokens/stop.h"

namespace tolvar {
namespace {

// Quotes the tokens as text, since the message carries none of the error's spans. It never
// returns, so callers can return their node right after the check.
[[noreturn]] void unparsable(const TokenStream& tokens,
                             const ParseError& error) {
  stop("internal error in tolvar-derive: `" + to_text(tokens) +
       "`: " + error.message);
}

}  // namespace

GenericParam fixed_generic_param(const TokenStream& tokens) {
  GenericParam param;
  if (std::optional<ParseError> error = parse_generic_param(tokens, param))
    unparsable(tokens, *error);
  return param;
}

WherePredicate fixed_where_predicate(const TokenStream& tokens) {
  WherePredicate predicate;
  if (std::optional<ParseError> error =
          parse_where_predicate(tokens, predicate))
    unparsable(tokens, *error);
  return predicate;
}

Token fixed_ident(std::string_view text) {
  TokenStream tokens{make_ident(text)};
  Token ident;
  if (std::optional<ParseError> error = parse_ident(tokens, ident))
    unparsable(tokens, *error);
  return ident;
}

}  // namespace tolvar
