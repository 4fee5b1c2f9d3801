// The characters a punctuation token may carry (punctuation.def).
#pragma once

#include <cstdint>

namespace tolvar {

inline constexpr char kPunctuation[] = {
#define TOLVAR_PUNCT(c) c,
#include "tokens/punctuation.def"
};

namespace punctuation_detail {

// Looked up in one step: the host's buffers are checked a character at a
// time.
struct Table {
  bool is[128];
  constexpr Table() : is() {
    for (char c : kPunctuation) is[static_cast<unsigned char>(c)] = true;
  }
};
inline constexpr Table kTable;

}  // namespace punctuation_detail

constexpr bool is_punctuation(std::uint32_t c) {
  return c < 128 && punctuation_detail::kTable.is[c];
}

}  // namespace tolvar
