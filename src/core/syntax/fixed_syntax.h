// Syntax the generators write themselves, parsed into nodes. The tokens are
// fixed but for identifiers the parser has already accepted, so a failure is
// the core's fault, never the user's: it stops with an internal error.
#pragma once

#include <string_view>

#include "syntax/syntax.h"
#include "tokens/token.h"

namespace tolvar {

GenericParam fixed_generic_param(const TokenStream& tokens);
WherePredicate fixed_where_predicate(const TokenStream& tokens);
// The identifier `text`, with the call-site span, as the parser reads it.
Token fixed_ident(std::string_view text);

}  // namespace tolvar
