/*
 * Checks identifier properties and UTF-8 decoding in two ways: against tables of chosen characters
 * and byte sequences, and by sweeping whole ranges of code points. The property tables go through
 * check, which compares both predicates for each row. The decoding tests look at the result, the
 * character and the new position together, since a decoding loop relies on all three. For the
 * sweeps, encode writes a code point in a given number of bytes and shortest_length tells which
 * number is the shortest, so the same helper yields both valid and overlong input.
 */
#include "tokens/unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace tolvar {
namespace {

std::string hex(char32_t c) {
  // Room for `U+`, the eight hex digits of the largest char32_t and the closing NUL: %04X sets a
  // minimum width, not a maximum.
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

struct PropertyCase {
  char32_t c;
  bool start;
  bool cont;
  const char* what;
};

void check(const PropertyCase* begin, const PropertyCase* end) {
  for (const PropertyCase* p = begin; p != end; ++p) {
    // The trace adds the code point and its description to a failure, which would otherwise show
    // only true against false for some row of the table.
    SCOPED_TRACE(hex(p->c) + " " + p->what);
    EXPECT_EQ(is_xid_start(p->c), p->start);
    EXPECT_EQ(is_xid_continue(p->c), p->cont);
  }
}

TEST(XidProperties, Ascii) {
  // ASCII is decided by comparisons without the tables, so the rows sit on both sides of each
  // range edge. The underscore is no start here; a caller that accepts it in front must test for
  // it itself, as is_identifier in the expansion check does.
  const PropertyCase cases[] = {
      {U'A', true, true, "first upper"},
      {U'Z', true, true, "last upper"},
      {U'a', true, true, "first lower"},
      {U'z', true, true, "last lower"},
      {U'0', false, true, "digit"},
      {U'9', false, true, "digit"},
      {U'_', false, true, "underscore continues only"},
      {U'@', false, false, "just below A"},
      {U'[', false, false, "just above Z"},
      {U'`', false, false, "just below a"},
      {U'{', false, false, "just above z"},
      {U'/', false, false, "just below 0"},
      {U':', false, false, "just above 9"},
      {U' ', false, false, "blank"},
      {U'\'', false, false, "quote"},
      {U'#', false, false, "hash"},
      {U'$', false, false, "dollar"},
      {0x00, false, false, "NUL"},
      {0x7F, false, false, "DEL"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(XidProperties, LettersMarksAndDigitsBeyondAscii) {
  // Rows at range ends try the table search. U+02C1 is the last of its range and must be found,
  // U+02C2 must not, and for U+E01F0 the search runs off the end of the table, where there is no
  // range left to read.
  const PropertyCase cases[] = {
      {0x00AA, true, true, "feminine ordinal, first range past ASCII"},
      {0x00B5, true, true, "micro sign"},
      {0x00B7, false, true, "middle dot continues"},
      {0x00D7, false, false, "multiplication sign between letters"},
      {0x00F7, false, false, "division sign between letters"},
      {0x02C1, true, true, "end of a range"},
      {0x02C2, false, false, "just past that range"},
      {0x0301, false, true, "combining acute accent"},
      {0x0387, false, true, "Greek ano teleia"},
      {0x03B1, true, true, "Greek alpha"},
      {0x0416, true, true, "Cyrillic zhe"},
      {0x1369, false, true, "Ethiopic digit one"},
      {0x2160, true, true, "Roman numeral one"},
      {0x2118, true, true, "script P, a start by exception"},
      {0x212E, true, true, "estimated symbol, a start by exception"},
      {0x4E2D, true, true, "CJK ideograph"},
      {0xAC00, true, true, "first Hangul syllable"},
      {0xD7A3, true, true, "last Hangul syllable"},
      {0xFF10, false, true, "fullwidth digit zero"},
      {0x2F800, true, true, "CJK compatibility supplement"},
      {0x3134A, true, true, "last range of XID_Start ends here"},
      {0xE0100, false, true, "variation selector 17"},
      {0xE01EF, false, true, "last range of XID_Continue ends here"},
      {0xE01F0, false, false, "past every range"},
  };
  check(std::begin(cases), std::end(cases));
}

// The X variants leave out what NFKC would turn into a non-identifier.
TEST(XidProperties, DifferFromPlainIdentifierProperties) {
  const PropertyCase cases[] = {
      {0x037A, false, false, "Greek ypogegrammeni"},
      {0x0E33, false, true, "Thai sara am"},
      {0x309B, false, false, "katakana voiced sound mark"},
      {0xFC5E, false, false, "Arabic ligature"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(XidProperties, NeitherStartNorContinue) {
  // The predicates have no upper bound check of their own, so values beyond U+10FFFF, which a
  // char32_t can hold, must come out false from the table search alone.
  const PropertyCase cases[] = {
      {0x00A0, false, false, "no-break space"},
      {0x200B, false, false, "zero width space"},
      {0x2028, false, false, "line separator"},
      {0x2E2F, false, false, "vertical tilde, a letter kept out"},
      {0x3000, false, false, "ideographic space"},
      {0xFEFF, false, false, "byte order mark"},
      {0xD800, false, false, "surrogate"},
      {0xE000, false, false, "private use"},
      {0x1F44D, false, false, "emoji"},
      {0x1F600, false, false, "emoji"},
      {0x10FFFF, false, false, "last code point"},
      {0x110000, false, false, "beyond Unicode"},
      {0xFFFFFFFF, false, false, "largest char32_t"},
  };
  check(std::begin(cases), std::end(cases));
}

// Characters added in 13.0 are in; ones added or changed later are not.
TEST(XidProperties, AreThoseOfUnicode13) {
  // These rows pin the version of the tables. Regenerating them from 14.0 data would turn U+9FFD
  // and U+0870 true and fail here, a sign that names could be accepted which a compiler on 13.0
  // rules refuses.
  const PropertyCase cases[] = {
      {0x9FFC, true, true, "CJK ideograph added in 13.0"},
      {0x10E80, true, true, "Yezidi letter, 13.0"},
      {0x18B00, true, true, "Khitan small script, 13.0"},
      {0x1FBF0, false, true, "segmented digit zero, 13.0"},
      {0x2A6DD, true, true, "last of CJK extension B in 13.0"},
      {0x9FFD, false, false, "CJK ideograph added in 14.0"},
      {0x0870, false, false, "Arabic letter added in 14.0"},
      {0x1E290, false, false, "Toto letter, 14.0"},
      {0x2A6DE, false, false, "CJK extension B addition in 14.0"},
      {0x31350, false, false, "CJK extension H, 15.0"},
      {0x200C, false, false, "zero width non-joiner, continues from 15.1"},
      {0x200D, false, false, "zero width joiner, continues from 15.1"},
      {0x30FB, false, false, "katakana middle dot, continues from 15.1"},
      {0xFF65, false, false, "halfwidth katakana middle dot, from 15.1"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(XidProperties, EveryStartAlsoContinues) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Start and continue are looked up in separate tables, so nothing in the code itself makes one
    // a subset of the other. A plain `if` reports just the code points that break the rule.
    if (is_xid_start(c) && !is_xid_continue(c)) {
      ADD_FAILURE() << hex(c) << " starts but does not continue";
    }
  }
}

// One decoding: `from` is the position passed in, and `out` and `to` are the character and
// position expected afterwards.
struct DecodeCase {
  std::string_view text;
  std::size_t from;
  bool ok;
  char32_t out;
  std::size_t to;
  const char* what;
};

TEST(DecodeUtf8, OneCharacter) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the length of the literal. Without it the NUL row would be measured up to
  // its first zero byte and become an empty text.
  const DecodeCase cases[] = {
      {"A"sv, 0, true, U'A', 1, "ASCII"},
      {"\0"sv, 0, true, 0, 1, "NUL"},
      {"\x7F"sv, 0, true, 0x7F, 1, "last one-byte"},
      {"\xC2\x80"sv, 0, true, 0x80, 2, "first two-byte"},
      {"\xDF\xBF"sv, 0, true, 0x7FF, 2, "last two-byte"},
      {"\xE0\xA0\x80"sv, 0, true, 0x800, 3, "first three-byte"},
      {"\xED\x9F\xBF"sv, 0, true, 0xD7FF, 3, "just below the surrogates"},
      {"\xEE\x80\x80"sv, 0, true, 0xE000, 3, "just above the surrogates"},
      {"\xEF\xBF\xBF"sv, 0, true, 0xFFFF, 3, "last three-byte"},
      {"\xF0\x90\x80\x80"sv, 0, true, 0x10000, 4, "first four-byte"},
      {"\xF4\x8F\xBF\xBF"sv, 0, true, 0x10FFFF, 4, "last code point"},
      {"\xC3\xA9x"sv, 0, true, 0xE9, 2, "stops after the character"},
      {"ab\xC3\xA9"sv, 2, true, 0xE9, 4, "from inside the text"},
      {"\xF0\x9F\x98\x80"sv, 0, true, 0x1F600, 4, "emoji"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t pos = c.from;
    char32_t out = 0;
    EXPECT_EQ(decode_utf8(c.text, pos, out), c.ok);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(pos, c.to);
  }
}

TEST(DecodeUtf8, RejectsAndSkipsOneByte) {
  using namespace std::string_view_literals;
  // Several rows lie one step outside a limit: E0 9F BF carries 0x7FF, one below the three-byte
  // minimum of 0x800, and F4 90 80 80 carries 0x110000, one above the last code point. A letter
  // written after a hex escape must not be a hex digit, or it would become part of the escape;
  // hence `Z`.
  const std::pair<std::string_view, const char*> cases[] = {
      {"\x80"sv, "lone continuation byte"},
      {"\xBF\xBF"sv, "continuation bytes as lead"},
      {"\xC0\x80"sv, "overlong NUL"},
      {"\xC1\xBF"sv, "overlong two-byte"},
      {"\xE0\x80\x80"sv, "overlong three-byte"},
      {"\xE0\x9F\xBF"sv, "largest overlong three-byte"},
      {"\xF0\x80\x80\x80"sv, "overlong four-byte"},
      {"\xF0\x8F\xBF\xBF"sv, "largest overlong four-byte"},
      {"\xED\xA0\x80"sv, "first surrogate"},
      {"\xED\xBF\xBF"sv, "last surrogate"},
      {"\xF4\x90\x80\x80"sv, "U+110000"},
      {"\xF5\x80\x80\x80"sv, "lead byte F5"},
      {"\xF8\x88\x80\x80\x80"sv, "five-byte form"},
      {"\xFE"sv, "FE"},
      {"\xFF"sv, "FF"},
      {"\xC3"sv, "truncated two-byte"},
      {"\xE2\x82"sv, "truncated three-byte"},
      {"\xF0\x9F\x98"sv, "truncated four-byte"},
      {"\xE2\x82Z"sv, "continuation replaced by ASCII"},
      {"\xC3\xC3\xA9"sv, "continuation replaced by a lead byte"},
      {"\xF0\x9F\x98\xF0"sv, "last continuation is a lead byte"},
  };
  for (const auto& [text, what] : cases) {
    SCOPED_TRACE(what);
    std::size_t pos = 0;
    // Starts at a value other than U+FFFD, so the check below proves that the decoder wrote it.
    char32_t out = 0;
    EXPECT_FALSE(decode_utf8(text, pos, out));
    EXPECT_EQ(out, U'\uFFFD');
    EXPECT_EQ(pos, 1u);
  }
}

TEST(DecodeUtf8, AtTheEndLeavesPositionAlone) {
  // The last row starts beyond the end. The decoder must compare `pos` with the size before it
  // subtracts them, as the unsigned difference 2 - 5 would wrap to a huge number of remaining
  // bytes.
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"", 0}, {"ab", 2}, {"ab", 5}};
  for (const auto& [text, from] : cases) {
    std::size_t pos = from;
    char32_t out = 0;
    EXPECT_FALSE(decode_utf8(text, pos, out)) << '"' << text << "\" " << from;
    EXPECT_EQ(pos, from);
  }
}

// Decoding a whole text: after a bad byte the next byte is read afresh, so a
// valid character right after a broken one is not lost.
TEST(DecodeUtf8, ResynchronisesAfterBadBytes) {
  using namespace std::string_view_literals;
  // Lies outside Unicode, so a failed step cannot be mistaken for a decoded character, not even
  // for a genuine U+FFFD.
  constexpr char32_t kBad = 0xFFFFFFFF;
  const std::pair<std::string_view, std::u32string> cases[] = {
      {"a\xC3\xA9z"sv, {U'a', 0xE9, U'z'}},
      {"\xE2\x82Z"sv, {kBad, kBad, U'Z'}},
      {"\xC3\xC3\xA9"sv, {kBad, 0xE9}},
      {"\xED\xA0\x80x"sv, {kBad, kBad, kBad, U'x'}},
      {"\xF0\x9F\x98\xF0\x9F\x98\x80"sv, {kBad, kBad, kBad, 0x1F600}},
      {"\xE2\x82\xAC\x80"sv, {0x20AC, kBad}},
  };
  for (const auto& [text, want] : cases) {
    std::u32string got;
    std::size_t pos = 0;
    // The loop ends because a call made before the end of the text moves `pos` by at least one
    // byte, even on failure. For E2 82 Z the lead fails at 0, the stray 82 fails at 1, and `Z` is
    // read at 2.
    while (pos < text.size()) {
      char32_t c = 0;
      got.push_back(decode_utf8(text, pos, c) ? c : kBad);
    }
    EXPECT_EQ(got, want) << testing::PrintToString(std::string(text));
  }
}

// `c` in the `length`-byte form, whether or not that form is the shortest.
std::string encode(char32_t c, int length) {
  // Indexed by length, with entry 0 as filler. Each value holds the marker bits of the lead byte
  // for that length.
  static const unsigned char kLead[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
  std::string s(length, '\0');
  // Fills the bytes from the back, six bits at a time, leaving the top bits in `c` for the lead.
  // U+00E9 in two bytes gives A9 first, then C0 | 3 = C3. `length` must be at least the shortest
  // one, or leftover bits would run into the marker.
  for (int i = length - 1; i > 0; --i, c >>= 6) {
    s[i] = static_cast<char>(0x80 | (c & 0x3F));
  }
  s[0] = static_cast<char>(kLead[length] | c);
  return s;
}

int shortest_length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Every code point in its shortest form: scalar values decode to themselves,
// the surrogates are refused.
TEST(DecodeUtf8, EveryCodePointInShortestForm) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const std::string text = encode(c, shortest_length(c));
    std::size_t pos = 0;
    char32_t out = 0;
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    const bool ok = decode_utf8(text, pos, out);
    // `ok == surrogate` catches both a surrogate accepted and a scalar value refused. Beyond that,
    // success must return `c` and use up the text, and a refusal must move by exactly one byte.
    if (ok == surrogate || (ok && (out != c || pos != text.size())) ||
        (!ok && pos != 1)) {
      ADD_FAILURE() << hex(c) << " decoded as " << ok << " " << hex(out)
                    << " up to " << pos;
    }
  }
}

TEST(DecodeUtf8, EveryOverlongForm) {
  // Stops below 0x10000 because higher code points already need four bytes and have no longer form
  // here. U+0041 is tried in 2, 3 and 4 bytes, U+0800 in 4 only.
  for (char32_t c = 0; c < 0x10000; ++c) {
    for (int length = shortest_length(c) + 1; length <= 4; ++length) {
      const std::string text = encode(c, length);
      std::size_t pos = 0;
      char32_t out = 0;
      if (decode_utf8(text, pos, out) || pos != 1) {
        ADD_FAILURE() << hex(c) << " in " << length << " bytes decoded as "
                      << hex(out) << " up to " << pos;
      }
    }
  }
}

}  // namespace
}  // namespace tolvar
