// Interner discovery: which tokens name the interner in generated code, how
// they were found, and what that adds to the implementation.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "derive/structure.h"
#include "syntax/syntax.h"
#include "tokens/token.h"

namespace tolvar {

enum class DeriveKind : std::uint8_t {
  ByAttribute = 0,         // `#[has_interner(X)]` on the definition
  ByHasInternerBound = 1,  // `<T: HasInterner>`: a fresh `_I`
  ByInternerBound = 2,     // `<I: Interner>`: the parameter itself
};

struct FoundInterner {
  TokenStream tokens;
  DeriveKind kind;
};

// The argument tokens of the definition's first `has_interner` attribute;
// stops when that attribute's argument cannot be read.
std::optional<TokenStream> has_interner_attr(const DeriveInput& input);

// The parameter's identifier when one of the bounds written on it is a trait
// whose path ends in `name`; lifetimes, constants and where-clauses never
// count.
std::optional<Token> bounded_by_trait(const GenericParam& param,
                                      std::string_view name);
std::optional<Token> has_interner(const GenericParam& param);
std::optional<Token> is_interner(const GenericParam& param);

// The single generic parameter of any kind; stops with none or several.
const GenericParam& get_generic_param(const DeriveInput& input);
// Its identifier when it is a type parameter.
std::optional<Token> get_generic_param_name(const DeriveInput& input);

// Runs before a generator adds anything, so what it adds comes first.
FoundInterner find_interner(StructureView& view);

}  // namespace tolvar
