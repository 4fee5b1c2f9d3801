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

// The record kinds of token_kinds.def: those of the tokens, then those of
// the output only.
enum class WireKind : std::uint32_t {
#define TOLVAR_TOKEN_KIND(name, number) name = number,
#define TOLVAR_OUTPUT_KIND(name, number) name = number,
#include "tokens/token_kinds.def"
};

// A token's record kind: the table numbers both alike.
constexpr WireKind wire_kind(TokenKind kind) {
  return static_cast<WireKind>(kind);
}

inline constexpr std::uint32_t wire_head(WireKind kind, std::uint32_t detail,
                                         std::uint32_t ch) {
  return static_cast<std::uint32_t>(kind) | detail << 8 | ch << 16;
}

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
