// Turns arbitrary bytes into a well-formed input for the C entry: random
// token trees that lean towards the shapes of Rust definitions (keywords,
// generics, bounds, attributes, paths, lifetimes) and reach deep and wide.
// Every byte string gives a buffer the host could have written, so a fuzzer
// spends its time in the parser and the generators, not in rejected buffers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "testing/expansion_check.h"

namespace tolvar {

struct GeneratedInput {
  Derive derive = Derive::HasInterner;
  WireInput input;
};

// The input stays below about `max_records` records.
GeneratedInput generate_input(const std::uint8_t* data, std::size_t size,
                              std::size_t max_records = 1 << 13);

}  // namespace tolvar
