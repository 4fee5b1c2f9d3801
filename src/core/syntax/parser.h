// Parsing token streams into syntax trees. Each function parses the whole
// stream: tokens left after what it reads are an "unexpected token" error.
#pragma once

#include <optional>

#include "syntax/limits.h"
#include "syntax/parse_error.h"
#include "syntax/syntax.h"
#include "tokens/token.h"

namespace tolvar {

// A parse that passes a limit fails with an error that says which.
std::optional<ParseError> parse_derive_input(const TokenStream& tokens,
                                             DeriveInput& out,
                                             ParseLimits limits = {});
std::optional<ParseError> parse_generic_param(const TokenStream& tokens,
                                              GenericParam& out);
std::optional<ParseError> parse_where_predicate(const TokenStream& tokens,
                                                WherePredicate& out);
std::optional<ParseError> parse_trait_bound(const TokenStream& tokens,
                                            TraitBound& out);
std::optional<ParseError> parse_type(const TokenStream& tokens, Type& out,
                                     ParseLimits limits = {});
std::optional<ParseError> parse_ident(const TokenStream& tokens, Token& out);

}  // namespace tolvar
