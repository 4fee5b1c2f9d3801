// The buffers exchanged with the Rust host through the C entry (ffi.h).
//
// Input: 3 words per record, word0 = kind | detail << 8 | ch << 16, words 1
// and 2 the offset and length of an Ident's or Literal's text in the blob.
// Output: 4 words per record, the same three plus word3 = span id. Output
// kinds add a string value the host escapes itself, and a Copy of an input
// leaf whose original token the host clones as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tokens/token.h"

namespace tolvar {

inline constexpr std::size_t kInputRecordWords = 3;
inline constexpr std::size_t kOutputRecordWords = 4;

enum class WireKind : std::uint32_t {
  Ident = 0,
  Punct = 1,
  Literal = 2,
  Open = 3,
  Close = 4,
  StringValue = 5,  // output only
  Copy = 6,         // output only: word1 = input record index
};

inline constexpr std::uint32_t wire_head(WireKind kind, std::uint32_t detail,
                                         std::uint32_t ch) {
  return static_cast<std::uint32_t>(kind) | detail << 8 | ch << 16;
}

// The punctuation characters a Punct may carry.
bool is_wire_punct(std::uint32_t ch);

// The input records as tokens: texts view the caller's blob, span ids are
// record indices and Open.skip is filled in. A buffer that is not exactly
// what the host writes ends the call with a stop.
TokenStream decode_input(const std::uint32_t* words, std::size_t nwords,
                         const std::uint8_t* text, std::size_t ntext);

struct EncodedOutput {
  std::vector<std::uint32_t> words;
  std::vector<std::uint8_t> text;
};

// The output records. A leaf that is still an untouched input token (same
// span, kind, text storage and spacing) goes as a Copy so the host hands
// back the original token.
EncodedOutput encode_output(const TokenStream& out, const TokenStream& input);

}  // namespace tolvar
