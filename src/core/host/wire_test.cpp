/*
 * Exercises both directions of the buffer exchange: decode_input turning words and a text blob
 * into tokens, and encode_output turning tokens into records. Input is built with Wire, whose
 * chained calls append three words per record and grow one shared blob. Decoding cases compare
 * token fields or expect a Stop with a given reason; most encoding cases compare lines printed by
 * show or show_record. Decoded texts point into the Wire they came from, so it has to stay alive
 * and unchanged while those texts are read.
 */
#include "host/wire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tokens/stop.h"
#include "tokens/token_stream.h"

namespace tolvar {
namespace {

// Writes input records the way the host does.
struct Wire {
  // The offsets stored in words are byte positions in text, so text may only grow at its end.
  std::vector<std::uint32_t> words;
  std::string text;

  // Appends the three words unchecked, which lets the refusal cases write records the other
  // helpers cannot produce.
  Wire& raw(std::uint32_t w0, std::uint32_t w1 = 0, std::uint32_t w2 = 0) {
    words.insert(words.end(), {w0, w1, w2});
    return *this;
  }
  Wire& leaf(WireKind kind, std::string_view s) {
    // The offset is taken before the text is appended. After ident("ab"), a literal("1u8") gets
    // offset 2 and length 3.
    auto offset = static_cast<std::uint32_t>(text.size());
    text += s;
    return raw(wire_head(kind, 0, 0), offset,
               static_cast<std::uint32_t>(s.size()));
  }
  Wire& ident(std::string_view s) { return leaf(WireKind::Ident, s); }
  Wire& literal(std::string_view s) { return leaf(WireKind::Literal, s); }
  // Where char is signed, a byte above 0x7F would sign-extend and spill into the higher bits, so
  // the non-ASCII refusal case goes through raw instead.
  Wire& punct(char c, Spacing spacing = Spacing::Alone) {
    return raw(wire_head(WireKind::Punct, static_cast<std::uint32_t>(spacing),
                         static_cast<std::uint32_t>(c)));
  }
  Wire& open(Delimiter d) {
    return raw(wire_head(WireKind::Open, static_cast<std::uint32_t>(d), 0));
  }
  Wire& close(Delimiter d) {
    return raw(wire_head(WireKind::Close, static_cast<std::uint32_t>(d), 0));
  }
  // The pointer holds only until the next leaf is added, since appending may move the string's
  // storage.
  const std::uint8_t* bytes() const {
    return reinterpret_cast<const std::uint8_t*>(text.data());
  }
  TokenStream decode() const {
    return decode_input(words.data(), words.size(), bytes(), text.size());
  }
};

// Other exceptions pass through. The fallback text makes a call that did not stop show up as an
// ordinary mismatch in the comparison.
template <typename F>
std::string stop_message(F&& f) {
  try {
    f();
  } catch (const Stop& s) {
    return s.message;
  }
  return "(no stop)";
}

// Indexed by the delimiter number as it stands in the record, so the order here has to match the
// values of Delimiter. Numbers from 4 up give "?" instead of reading past the array.
const char* delimiter_name(std::uint32_t d) {
  static const char* const kNames[] = {"()", "{}", "[]", "none"};
  return d < 4 ? kNames[d] : "?";
}

// One output record as a line, so expectations read as a table.
std::string show_record(const EncodedOutput& enc, std::size_t i) {
  const std::uint32_t* r = &enc.words[i * kOutputRecordWords];
  // Undoes wire_head: a first word of 0x003A0102 gives kind 2, detail 1 and ch 0x3A, a colon.
  std::uint32_t kind = r[0] & 0xFF, detail = (r[0] >> 8) & 0xFF,
                ch = r[0] >> 16;
  // Evaluated only for the kinds that carry text. In a Copy record word 1 is an input index, and
  // using it as an offset would read unrelated bytes.
  auto text = [&] {
    return std::string(reinterpret_cast<const char*>(enc.text.data()) + r[1],
                       r[2]);
  };
  std::string s;
  switch (static_cast<WireKind>(kind)) {
    case WireKind::Ident:
      s = "ident " + text();
      break;
    case WireKind::Punct:
      s = std::string("punct ") + static_cast<char>(ch) +
          (detail == 1 ? " joint" : "");
      break;
    case WireKind::Literal:
      s = "literal " + text();
      break;
    case WireKind::Open:
      s = std::string("open ") + delimiter_name(detail);
      break;
    case WireKind::Close:
      s = std::string("close ") + delimiter_name(detail);
      break;
    case WireKind::StringValue:
      s = "string " + text();
      break;
    case WireKind::Copy:
      s = "copy " + std::to_string(r[1]);
      break;
    default:
      s = "kind " + std::to_string(kind);
  }
  // The call-site id is no record index, so it gets its own word instead of a large number.
  s += r[3] == kCallSite ? " @call" : " @" + std::to_string(r[3]);
  return s;
}

std::vector<std::string> show(const EncodedOutput& enc) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < enc.words.size() / kOutputRecordWords; ++i) {
    lines.push_back(show_record(enc, i));
  }
  return lines;
}

// `struct S < 'a > { r#type : & 'a :: x , n : u8 = "a\"b" 1u8 }`, roughly:
// every leaf kind, joint punctuation, a lifetime and a raw identifier.
Wire sample() {
  Wire w;
  // Other cases address these records by index: 1 is S, 6 the opening brace, 9 the joint colon, 11
  // the string literal and 13 the closing brace. Inserting a record shifts them and breaks those
  // expectations.
  w.ident("struct")
      .ident("S")
      .punct('<')
      .punct('\'', Spacing::Joint)
      .ident("a")
      .punct('>')
      .open(Delimiter::Brace)
      .ident("r#type")
      .punct(':')
      .punct(':', Spacing::Joint)
      .punct(':')
      .literal("\"a\\\"b\"")
      .literal("1u8")
      .close(Delimiter::Brace);
  return w;
}

TEST(DecodeInput, LeavesKeepTextSpacingAndRecordIndexAsSpan) {
  // The Wire needs a name here because the last check compares a token's text pointer with an
  // address inside its blob.
  Wire w = sample();
  TokenStream in = w.decode();
  ASSERT_EQ(in.size(), 14u);
  for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(in[i].span, i);

  struct Case {
    std::size_t index;
    TokenKind kind;
    std::string_view text;
    Spacing spacing;
  };
  const Case cases[] = {
      {0, TokenKind::Ident, "struct", Spacing::Alone},
      {3, TokenKind::Punct, "'", Spacing::Joint},
      {5, TokenKind::Punct, ">", Spacing::Alone},
      {7, TokenKind::Ident, "r#type", Spacing::Alone},
      {9, TokenKind::Punct, ":", Spacing::Joint},
      {11, TokenKind::Literal, "\"a\\\"b\"", Spacing::Alone},
      {12, TokenKind::Literal, "1u8", Spacing::Alone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const Token& t = in[c.index];
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.literal_form, LiteralForm::Text);
    // The Alone given for identifiers and literals in the table is only filler, so spacing is
    // compared for punctuation alone.
    if (c.kind == TokenKind::Punct) {
      EXPECT_EQ(t.spacing, c.spacing);
    }
  }
  // Texts view the host's blob rather than copies of it.
  EXPECT_EQ(in[7].text.data(), w.text.data() + w.text.find("r#type"));
}

TEST(DecodeInput, GroupsGetTheirSkipAndDelimiter) {
  // ( a [ ] { none( b ) } ) c
  Wire w;
  w.open(Delimiter::Parenthesis)
      .ident("a")
      .open(Delimiter::Bracket)
      .close(Delimiter::Bracket)
      .open(Delimiter::Brace)
      .open(Delimiter::None)
      .ident("b")
      .close(Delimiter::None)
      .close(Delimiter::Brace)
      .close(Delimiter::Parenthesis)
      .ident("c");
  TokenStream in = w.decode();
  ASSERT_EQ(in.size(), 11u);

  struct Case {
    std::size_t open, close;
    Delimiter delimiter;
  };
  const Case cases[] = {
      {0, 9, Delimiter::Parenthesis},
      {2, 3, Delimiter::Bracket},
      {4, 8, Delimiter::Brace},
      {5, 7, Delimiter::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    EXPECT_EQ(in[c.open].kind, TokenKind::Open);
    EXPECT_EQ(in[c.open].delimiter, c.delimiter);
    // tree_end is one past the matching close: the outer group opens at 0 and closes at 9, so it
    // yields 10, and the undelimited one at 5 yields 8.
    EXPECT_EQ(tree_end(in.data(), c.open), c.close + 1);
    EXPECT_EQ(in[c.close].kind, TokenKind::Close);
    EXPECT_EQ(in[c.close].delimiter, c.delimiter);
  }
  // A leaf is a tree of one token, so its end is simply the next index.
  EXPECT_EQ(tree_end(in.data(), 10), 11u);
}

TEST(DecodeInput, EmptyInputIsEmpty) {
  // Null pointers are accepted when their lengths are zero; with a nonzero length they are refused
  // as a missing buffer.
  EXPECT_TRUE(decode_input(nullptr, 0, nullptr, 0).empty());
}

TEST(DecodeInput, DeepNestingNeedsNoStack) {
  // Deep enough that a decoder using one call frame per level would be likely to exhaust the
  // stack.
  constexpr std::size_t kDepth = 200000;
  Wire w;
  for (std::size_t i = 0; i < kDepth; ++i) w.open(Delimiter::Parenthesis);
  w.ident("x");
  for (std::size_t i = 0; i < kDepth; ++i) w.close(Delimiter::Parenthesis);
  TokenStream in = w.decode();
  ASSERT_EQ(in.size(), 2 * kDepth + 1);
  // The outermost group runs from index 0 to 400000. The innermost opens at 199999 and closes at
  // 200001 with only x between, hence its skip of 2.
  EXPECT_EQ(in[0].skip, 2 * kDepth);
  EXPECT_EQ(in[kDepth - 1].skip, 2u);
  EXPECT_EQ(in[kDepth].text, "x");
}

TEST(DecodeInput, AcceptsMultibyteText) {
  Wire w;
  // Offsets and lengths count bytes, not characters: the identifier takes 7 bytes, the string
  // literal 8 from offset 7, and the character literal 6 from offset 15.
  w.ident("größe").literal("\"日本\"").literal("'🦀'");
  TokenStream in = w.decode();
  ASSERT_EQ(in.size(), 3u);
  EXPECT_EQ(in[0].text, "größe");
  EXPECT_EQ(in[2].text, "'🦀'");
}

// The reason a buffer is refused, or "(no stop)".
std::string refusal(const std::uint32_t* words, std::size_t nwords,
                    const std::uint8_t* text, std::size_t ntext) {
  constexpr std::string_view kPrefix = "malformed input buffer from the host: ";
  std::string message =
      stop_message([&] { decode_input(words, nwords, text, ntext); });
  // A message without the prefix is returned whole, so a different stop, or none, is visible in
  // the failure output.
  if (message.rfind(kPrefix, 0) != 0) return message;
  return message.substr(kPrefix.size());
}

TEST(DecodeInput, RefusesMalformedBuffers) {
  auto head = [](WireKind k, std::uint32_t detail = 0, std::uint32_t ch = 0) {
    return wire_head(k, detail, ch);
  };
  constexpr auto brace = Delimiter::Brace;
  // Covers bits that an identifier or literal has no use for: a spacing in the detail byte, a
  // character, or anything above the character such as 0x01000000.
  constexpr const char* kStrayLeaf = "stray bits in a leaf record";
  constexpr const char* kStrayGroup = "stray bits in a group record";
  // With a two-byte blob, offset 1 and length 2 end at 3. The wrapping case has offset 1 and
  // length 0xFFFFFFFF, whose 32-bit sum is 0, so a bounds check that added them in 32 bits would
  // let it through.
  constexpr const char* kOutside = "token text outside the text blob";
  constexpr const char* kNotPunct = "not a punctuation character";
  // An undelimited group gets no leniency: closing it with a parenthesis is refused like any other
  // mismatch.
  constexpr const char* kOtherDelimiter =
      "a group closes with another delimiter";
  // Beyond plain bad bytes this covers sequences that are well-formed in shape but forbidden:
  // overlong encodings, the surrogate U+D800 (ED A0 80), and F4 90 80 80, which would be U+110000,
  // one past the last code point.
  constexpr const char* kNotUtf8 = "text is not UTF-8";
  // Here the blob as a whole is valid: E6 97 A5 is one character. Offset 1 starts on its second
  // byte and length 1 ends after its first, so the bounds of each token need checking as well as
  // the blob.
  constexpr const char* kSplits = "token text splits a character";
  struct Case {
    const char* name;
    Wire wire;
    const char* reason;
    // Lets the first case pass two words of a three-word record; the others leave it at zero.
    std::size_t drop_words = 0;  // cut from the end of the words
  };
  const Case cases[] = {
      {"partial record", Wire().ident("a"), "not a whole number of records", 1},
      {"unknown kind", Wire().raw(7), "unknown record kind"},
      {"output-only string kind", Wire().raw(head(WireKind::StringValue)),
       "unknown record kind"},
      {"output-only copy kind", Wire().raw(head(WireKind::Copy)),
       "unknown record kind"},
      {"bits above the character",
       Wire().ident("ab").raw(0x01000000u | head(WireKind::Ident), 0, 2),
       kStrayLeaf},
      {"text past the blob",
       Wire().ident("ab").raw(head(WireKind::Ident), 1, 2), kOutside},
      {"offset past the blob",
       Wire().ident("ab").raw(head(WireKind::Ident), 3, 1), kOutside},
      {"length wraps the offset",
       Wire().ident("ab").raw(head(WireKind::Literal), 1, 0xFFFFFFFFu),
       kOutside},
      {"empty identifier", Wire().ident("ab").raw(head(WireKind::Ident), 0, 0),
       "empty token text"},
      {"spacing on an identifier",
       Wire().ident("ab").raw(head(WireKind::Ident, 1), 0, 2), kStrayLeaf},
      {"character on a literal",
       Wire().ident("ab").raw(head(WireKind::Literal, 0, '+'), 0, 2),
       kStrayLeaf},
      {"letter as punctuation", Wire().punct('a'), kNotPunct},
      {"nul as punctuation", Wire().raw(head(WireKind::Punct, 0, 0)),
       kNotPunct},
      {"non-ASCII punctuation", Wire().raw(head(WireKind::Punct, 0, 0xB7)),
       kNotPunct},
      {"unknown spacing", Wire().raw(head(WireKind::Punct, 2, '+')),
       "unknown spacing"},
      {"text on punctuation",
       Wire().ident("ab").raw(head(WireKind::Punct, 0, '+'), 0, 1),
       "text on a punctuation record"},
      {"unknown delimiter",
       Wire().raw(head(WireKind::Open, 4)).raw(head(WireKind::Close, 4)),
       "unknown delimiter"},
      {"character on a group",
       Wire().raw(head(WireKind::Open, 1, '{')).close(brace), kStrayGroup},
      {"text on a group",
       Wire().ident("ab").raw(head(WireKind::Open, 1), 0, 1).close(brace),
       kStrayGroup},
      {"close without open", Wire().ident("a").close(brace),
       "a group closes that was never opened"},
      {"mismatched delimiters",
       Wire().open(Delimiter::Parenthesis).close(Delimiter::Bracket),
       kOtherDelimiter},
      {"none closed as parenthesis",
       Wire().open(Delimiter::None).close(Delimiter::Parenthesis),
       kOtherDelimiter},
      {"unclosed group", Wire().open(brace).open(brace).close(brace),
       "a group is never closed"},
      {"invalid byte", Wire().ident("a\xFF"), kNotUtf8},
      {"overlong form", Wire().ident("\xC0\xAF"), kNotUtf8},
      {"overlong three-byte form", Wire().ident("\xE0\x80\xAF"), kNotUtf8},
      {"surrogate", Wire().literal("'\xED\xA0\x80'"), kNotUtf8},
      {"above U+10FFFF", Wire().literal("'\xF4\x90\x80\x80'"), kNotUtf8},
      {"truncated character", Wire().ident("\xE6\x97"), kNotUtf8},
      {"text starts inside a character",
       Wire().ident("\xE6\x97\xA5").raw(head(WireKind::Ident), 1, 2), kSplits},
      {"text ends inside a character",
       Wire().ident("\xE6\x97\xA5").raw(head(WireKind::Ident), 0, 1), kSplits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t n = c.wire.words.size() - c.drop_words;
    EXPECT_EQ(
        refusal(c.wire.words.data(), n, c.wire.bytes(), c.wire.text.size()),
        c.reason);
  }
}

TEST(DecodeInput, RefusesMissingBuffersAndTooManyRecords) {
  // A valid record on its own, so the null pointer or the count is the only possible reason for a
  // refusal below.
  const std::uint32_t one[3] = {wire_head(WireKind::Punct, 0, '+'), 0, 0};
  const std::uint8_t blob[1] = {'a'};
  struct Case {
    const char* name;
    const std::uint32_t* words;
    std::size_t nwords;
    const std::uint8_t* text;
    std::size_t ntext;
    const char* reason;
  };
  // The last case claims 3 * 2^32 words, which is 2^32 records, while `one` really holds three
  // words. Reading any further than that before checking the count would run off the array.
  const Case cases[] = {
      {"null words", nullptr, 3, blob, 1, "missing buffer"},
      {"null text", one, 3, nullptr, 1, "missing buffer"},
      // Refused before any record is read: the last index would collide
      // with the call-site span id.
      {"more records than span ids", one, std::size_t{3} * 0x100000000u, blob,
       1, "too many records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusal(c.words, c.nwords, c.text, c.ntext), c.reason);
  }
}

TEST(EncodeOutput, UntouchedInputTokensGoAsCopies) {
  TokenStream in = sample().decode();
  // Passing the same stream as output and input lets each leaf match its own record. The braces
  // still go as open and close records, because only leaves become copies.
  EncodedOutput enc = encode_output(in, in);
  EXPECT_EQ(show(enc), (std::vector<std::string>{
                           "copy 0 @0", "copy 1 @1", "copy 2 @2", "copy 3 @3",
                           "copy 4 @4", "copy 5 @5", "open {} @6", "copy 7 @7",
                           "copy 8 @8", "copy 9 @9", "copy 10 @10",
                           "copy 11 @11", "copy 12 @12", "close {} @13"}));
  // A Copy refers to its token by index, so none of these records adds to the text blob.
  EXPECT_TRUE(enc.text.empty());
}

TEST(EncodeOutput, CreatedAndChangedTokensGoExplicitly) {
  Wire w = sample();
  TokenStream in = w.decode();
  const Token& ident = in[1];     // S
  const Token& joint = in[9];     // ':' joint
  const Token& literal = in[11];  // "a\"b"
  // A separate string, so its bytes have another address than the S in the blob. The copy test
  // looks at storage, and equal characters are not enough.
  const std::string same_text = "S";

  TokenStream out;
  out.push_back(make_ident("impl"));                 // created
  out.push_back(make_ident("Fresh", ident.span));    // new text, input span
  out.push_back(make_ident(same_text, ident.span));  // equal text, own storage
  out.push_back(ident);                              // untouched
  Token alone = joint;
  alone.spacing = Spacing::Alone;
  out.push_back(alone);  // spacing changed
  out.push_back(make_punct(':', Spacing::Joint, joint.span));
  out.push_back(make_string_value("a\"b", literal.span));
  // Kind, span and text storage all still match the input; only the literal form differs. The
  // quotes and backslash therefore count as part of the value, as the expected line shows.
  Token as_value = literal;
  as_value.literal_form = LiteralForm::StringValue;
  out.push_back(as_value);  // same text, now a value to escape
  out.push_back(make_literal("0usize"));
  Token beyond = ident;
  // Span 14 is one past the last record, so it has to be range-checked before it is used to look
  // up an input token. Text storage shared with record 1 does not make it a copy.
  beyond.span = static_cast<SpanId>(in.size());  // not an input record
  out.push_back(beyond);
  // The group borrows the span of the input's brace but has another delimiter. Both its open and
  // close records carry span 6.
  append_group(out, Delimiter::None, {make_punct('#')}, in[6].span);

  EncodedOutput enc = encode_output(out, in);
  EXPECT_EQ(show(enc), (std::vector<std::string>{
                           "ident impl @call",
                           "ident Fresh @1",
                           "ident S @1",
                           "copy 1 @1",
                           "punct : @9",
                           // The same static character, spacing and span as
                           // the input token: indistinguishable, so a copy.
                           "copy 9 @9",
                           "string a\"b @11",
                           "string \"a\\\"b\" @11",
                           "literal 0usize @call",
                           "ident S @14",
                           "open none @6",
                           "punct # @call",
                           "close none @6",
                       }));
}

TEST(EncodeOutput, TextOffsetsFollowEachOther) {
  // With no input there is nothing to copy from, so each token is written out in full.
  TokenStream in;
  TokenStream out = {make_ident("ab"), make_punct(','), make_literal("'c'"),
                     make_string_value("")};
  EncodedOutput enc = encode_output(out, in);
  ASSERT_EQ(enc.words.size(), 4 * kOutputRecordWords);
  EXPECT_EQ(std::string(enc.text.begin(), enc.text.end()), "ab'c'");
  // The comma has no text and writes zeros instead of the running offset. The literal follows "ab"
  // at 2 with length 3, and the empty string value keeps offset 5 with length 0.
  const std::uint32_t expected[][2] = {{0, 2}, {0, 0}, {2, 3}, {5, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(enc.words[i * 4 + 1], expected[i][0]);
    EXPECT_EQ(enc.words[i * 4 + 2], expected[i][1]);
  }
}

TEST(EncodeOutput, DeepOutputNestingNeedsNoStack) {
  constexpr std::size_t kDepth = 200000;
  TokenStream out;
  std::vector<std::size_t> opens;
  for (std::size_t i = 0; i < kDepth; ++i) {
    opens.push_back(open_group(out, Delimiter::Bracket));
  }
  // Closes the innermost group first. Testing before the decrement lets the unsigned index reach 0
  // without wrapping around.
  for (std::size_t i = kDepth; i-- > 0;) close_group(out, opens[i]);
  EncodedOutput enc = encode_output(out, {});
  ASSERT_EQ(enc.words.size(), 2 * kDepth * kOutputRecordWords);
  // Records 0 to 199999 are the opens, so record kDepth is the first close.
  EXPECT_EQ(show_record(enc, kDepth), "close [] @call");
}

TEST(EncodeOutput, RefusesPunctuationWithoutAValidCharacter) {
  Token letter = make_punct('+');
  letter.text = "a";
  Token empty = make_punct('+');
  empty.text = {};
  // Both tokens start out valid and are then given a text that is not one punctuation character: a
  // letter, and nothing at all.
  for (const Token& t : {letter, empty}) {
    std::string message = stop_message([&] { encode_output({t}, {}); });
    // Only the start of the message is compared, which leaves the detail after it free to change.
    EXPECT_EQ(message.rfind("internal error in tolvar-derive", 0), 0u)
        << message;
  }
}

}  // namespace
}  // namespace tolvar
