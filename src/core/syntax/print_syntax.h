// Printing parsed syntax back as tokens, each with its span. Paths follow
// the argument-list rule: lifetimes, then types and constants, then bindings
// and constraints, a `,` inserted only where an argument lacks one.
#pragma once

#include "syntax/syntax.h"
#include "tokens/token.h"

namespace tolvar {

void print_tokens(TokenStream& out, const Tokens& tokens);
void print_path(TokenStream& out, const Path& path);
void print_trait_bound(TokenStream& out, const TraitBound& bound);
void print_bounds(TokenStream& out, const std::vector<Bound>& bounds);
// Without the `,` that may follow it.
void print_where_predicate(TokenStream& out, const WherePredicate& predicate);
void print_attributes(TokenStream& out, const std::vector<Attribute>& attrs);

}  // namespace tolvar
