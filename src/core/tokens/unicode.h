// Unicode 13.0 identifier properties and UTF-8 decoding: the rules by which
// the compiler reads identifiers, so names the core forms stay valid ones.
#pragma once

#include <cstddef>
#include <string_view>

namespace tolvar {

bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);

// Decodes the character that starts at `pos` into `out` and moves `pos` past
// it. An invalid or truncated sequence (overlong forms, surrogates and code
// points above U+10FFFF included) yields false, U+FFFD in `out` and a `pos`
// advanced by one byte, so a caller resynchronises at the next byte. At the
// end of `text` it yields false and leaves `pos` where it is.
bool decode_utf8(std::string_view text, std::size_t& pos, char32_t& out);

// Whether a byte continues a character rather than starting one.
inline bool is_utf8_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace tolvar
