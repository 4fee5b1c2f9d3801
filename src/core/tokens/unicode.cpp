#include "tokens/unicode.h"

#include <algorithm>
#include <iterator>

namespace tolvar {
namespace {

struct XidRange {
  char32_t first;
  char32_t last;
};

#include "tokens/xid_tables.inc"

template <std::size_t N>
bool in_table(const XidRange (&table)[N], char32_t c) {
  // The first range whose end is not below `c` is the only one that can
  // hold it, since the ranges are sorted and do not overlap.
  const XidRange* it = std::lower_bound(
      std::begin(table), std::end(table), c,
      [](const XidRange& r, char32_t v) { return r.last < v; });
  return it != std::end(table) && it->first <= c;
}

bool is_ascii_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool is_xid_start(char32_t c) {
  if (c < 0x80) return is_ascii_letter(c);
  return in_table(kXidStart, c);
}

bool is_xid_continue(char32_t c) {
  if (c < 0x80) return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '_';
  return in_table(kXidContinue, c);
}

bool decode_utf8(std::string_view text, std::size_t& pos, char32_t& out) {
  out = U'\uFFFD';
  if (pos >= text.size()) return false;
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[pos + i]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    out = lead;
    ++pos;
    return true;
  }
  // The lead byte fixes the length and the smallest code point the sequence
  // may encode; a smaller value is an overlong form.
  std::size_t length = 0;
  char32_t min = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    min = 0x80;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    min = 0x800;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    min = 0x10000;
    value = lead & 0x07;
  }
  // Zero length: a stray continuation byte, C0 or C1 (only ever overlong),
  // or F5..FF (beyond U+10FFFF).
  bool valid = length != 0 && text.size() - pos >= length;
  for (std::size_t i = 1; valid && i < length; ++i) {
    valid = is_utf8_continuation(byte(i));
    value = (value << 6) | (byte(i) & 0x3F);
  }
  valid = valid && value >= min && value <= 0x10FFFF &&
          !(value >= 0xD800 && value <= 0xDFFF);
  if (!valid) {
    ++pos;
    return false;
  }
  out = value;
  pos += length;
  return true;
}

}  // namespace tolvar
