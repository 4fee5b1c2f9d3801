// The road of one request: parse, refuse unions, build the structure view,
// run the derive's generator.
#pragma once

#include <cstdint>
#include <optional>

#include "derive/derives.h"
#include "derive/structure.h"
#include "tokens/arena.h"
#include "tokens/token.h"

namespace tolvar {

// The emitted item, or compile-error tokens for a syntax error or a union.
// A misuse found by the generator, or a definition nested past the limit,
// leaves by a Stop. Nothing when the parse would reach below `stack_floor`
// (0: no floor): then the definition needs a deeper stack than this one.
std::optional<TokenStream> run_derive(const TokenStream& input,
                                      Generator generate, Arena& arena,
                                      std::uintptr_t stack_floor = 0);

}  // namespace tolvar
