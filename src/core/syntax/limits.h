// How deep the parser lets a definition nest.
#pragma once

namespace tolvar {

// How deep groups, types, generic lists and bounds may nest before the
// parser refuses the input instead of risking the host's stack.
inline constexpr int kMaxNesting = 256;

}  // namespace tolvar
