// The one function the Rust host calls. Nothing unwinds out of it: every
// failure reaches the sink as a stop's message.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

typedef void (*tolvar_sink)(void* ctx, const std::uint32_t* words,
                            std::size_t nwords, const std::uint8_t* text,
                            std::size_t ntext);

// Expands derive `derive`, numbered as in derive/derives.def, over the
// input records (wire.h). Returns 0 after handing the
// output records to `sink`, or 1 after handing it a stop's message (words
// null, nwords 0). The sink is called exactly once either way.
std::uint32_t tolvar_derive_expand(std::uint32_t derive,
                                   const std::uint32_t* words,
                                   std::size_t nwords, const std::uint8_t* text,
                                   std::size_t ntext, tolvar_sink sink,
                                   void* ctx);
}
