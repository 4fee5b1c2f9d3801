// The road of one request: parse, refuse unions, build the structure view,
// run the derive's generator.
#pragma once

#include "derive/derives.h"
#include "derive/structure.h"
#include "tokens/arena.h"
#include "tokens/token.h"

namespace tolvar {

// The emitted item, or compile-error tokens for a syntax error or a union.
// A misuse found by the generator leaves by a Stop.
TokenStream run_derive(const TokenStream& input, Generator generate,
                       Arena& arena);

}  // namespace tolvar
