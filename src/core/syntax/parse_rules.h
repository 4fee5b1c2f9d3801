// The grammar rules of the parser, shared by its files. Each rule reads from
// the parser's position, appends what it parsed to its output and returns
// false on a syntax error (recorded in the parse state).
#pragma once

#include <vector>

#include "syntax/cursor.h"
#include "syntax/syntax.h"

namespace tolvar {

enum class PathStyle : std::uint8_t {
  Type,       // `Vec<T>`, `Fn(A) -> B`, `Vec::<T>`
  Expr,       // only `::<T>` takes arguments
  Attribute,  // `a::b<T>`: any identifier, no parenthesized arguments
};

bool parse_path(Parser& p, Path& out, PathStyle style);
bool parse_angle_args(Parser& p, PathArguments& out);
bool parse_type(Parser& p, Tokens& out, bool allow_plus);
bool parse_bounds(Parser& p, std::vector<Bound>& out, bool allow_plus);
bool parse_bound(Parser& p, Bound& out);
bool parse_trait_bound(Parser& p, TraitBound& out);
bool parse_lifetime(Parser& p, std::vector<Token>& out);
bool parse_for_lifetimes(Parser& p, std::vector<Token>& out);
bool parse_generics(Parser& p, Generics& out);
bool parse_generic_param(Parser& p, GenericParam& out, bool after_lifetimes);
bool parse_where_clause(Parser& p, std::optional<WhereClause>& out);
bool parse_where_predicate(Parser& p, WherePredicate& out);
bool parse_derive_input(Parser& p, DeriveInput& out);
bool parse_attributes(Parser& p, std::vector<Attribute>& out);
// Skips `pub`, `pub(crate)` and the like; reports the first token's span.
void skip_visibility(Parser& p, SpanId* first);
bool parse_qualified_path(Parser& p, Tokens& out, PathStyle style);
bool parse_expr(Parser& p, Tokens& out);
// `top_alt`: whether `a | b` may stand at the top, as it may after `let`.
bool parse_pattern(Parser& p, Tokens& out, bool top_alt);
bool parse_const_arg(Parser& p, Tokens& out);
bool parse_ident(Parser& p, Token& out);

// Building the token pieces of a type or expression.
void push_token(Tokens& out, const Token& t);
void push_path(Tokens& out, Path path);
void push_tree(Tokens& out, Parser& p);  // the next tree, as written
void push_attributes(Tokens& out, const std::vector<Attribute>& attrs);
// A macro call after its path: whether a `!` stands next (not `!=`), and
// the `!` with the group of the call's arguments.
bool peek_macro_bang(Parser& p);
bool parse_macro_arguments(Parser& p, Tokens& out);
// A path where an expression or pattern stands: `<T as Tr>::x` or `a::b`.
bool parse_value_path(Parser& p, Tokens& out);
// `-1`: the minus at the position and the literal it negates.
bool parse_negated_literal(Parser& p, Tokens& out);
// Moves the bound's pieces into `out`: a copy would cost as much as the
// bound's whole depth at every level of it.
void append_bound(Tokens& out, Bound&& bound);

}  // namespace tolvar
