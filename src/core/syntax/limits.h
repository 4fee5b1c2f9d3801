// How deep the parser lets a definition nest, and how it keeps a deep one
// from running out of stack.
#pragma once

#include <cstdint>

namespace tolvar {

// How deep types, bounds, expressions and groups may nest: ten times what
// the compiler's own parser takes with its default stack.
inline constexpr int kMaxNesting = 100000;

// How deep the argument of `has_interner` may nest. The derives write it as
// a type the compiler never parsed itself, and the compiler's later passes
// overflow on types not many times deeper.
inline constexpr int kMaxInternerNesting = 256;

// Where the stack stands in the calling function. It grows downwards on
// every target the core is built for.
inline std::uintptr_t stack_position() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

struct ParseLimits {
  int max_depth = kMaxNesting;
  // The lowest stack position the parse may reach, or 0 for no check: past
  // it the parse gives up, so that the caller can run it on a deeper stack.
  std::uintptr_t stack_floor = 0;
};

}  // namespace tolvar
