// The emitted item: a hidden constant whose block holds the implementation
// of `trait_path` for the definition, with its generics, those the generator
// added, and `body` inside.
#pragma once

#include "derive/structure.h"
#include "tokens/quote.h"
#include "tokens/token.h"

namespace tolvar {

// `body` writes the items of the implementation into the emitted item, in
// place; `body_size`, about how many tokens it writes, lets the item be
// allocated once. `code_after_match` says that the body goes on after a
// match on the value, which is unreachable code for an enum without
// variants: the item then allows it, so the user's crate sees no warning.
// Stops when `trait_path` does not parse as one whole trait bound.
TokenStream wrap(const StructureView& view, const TokenStream& trait_path,
                 const Writer& body, std::size_t body_size = 0,
                 bool code_after_match = false);

}  // namespace tolvar
