/*
 * Turns the host's flat records into a token stream, and the tokens of an expansion back into
 * records. Decoding checks sizes and pointers first, then the whole text, then record after record
 * with a stack of open groups, and stops at the first mismatch. Each decoded token gets its record
 * index as its span. Encoding uses that span and the address of the text to recognise tokens that
 * came through unchanged, so it needs the same input stream the expansion worked on.
 */
#include "host/wire.h"

#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "tokens/punctuation.h"
#include "tokens/stop.h"
#include "tokens/token_stream.h"
#include "tokens/unicode.h"

namespace tolvar {
namespace {

// Larger values are refused before the cast to Delimiter, which relies on None being the last
// enumerator.
constexpr std::uint32_t kMaxDelimiter =
    static_cast<std::uint32_t>(Delimiter::None);

[[noreturn]] void malformed(const char* what) {
  stop(std::string("malformed input buffer from the host: ") + what);
}

// Whole-blob check, so every text slice only needs its ends on character
// boundaries to be valid UTF-8 itself.
bool is_utf8(const std::uint8_t* s, std::size_t n) {
  std::string_view text(reinterpret_cast<const char*>(s), n);
  std::size_t i = 0;
  char32_t c;
  while (i < n) {
    // ASCII bytes skip the decoder; for longer sequences decode_utf8 itself moves i forward.
    if (s[i] < 0x80) {
      ++i;
    } else if (!decode_utf8(text, i, c)) {
      return false;
    }
  }
  return true;
}

// Returns a view into the host's blob, not a copy, so the blob must outlive the result.
std::string_view text_slice(const std::uint32_t* record,
                            const std::uint8_t* text, std::size_t ntext) {
  std::size_t offset = record[1];
  std::size_t length = record[2];
  if (length == 0) malformed("empty token text");
  // Subtracting instead of adding offset and length cannot wrap, as offset is known to be within
  // ntext by then. With ntext 10, offset 8 and length 3, 3 > 2 is refused.
  if (offset > ntext || length > ntext - offset) {
    malformed("token text outside the text blob");
  }
  std::size_t end = offset + length;
  // The length is not zero here, so text[offset] exists; a slice that ends with the blob has no
  // following byte to look at.
  if (is_utf8_continuation(text[offset]) ||
      (end < ntext && is_utf8_continuation(text[end]))) {
    malformed("token text splits a character");
  }
  return {reinterpret_cast<const char*>(text) + offset, length};
}

Token group_token(TokenKind kind, std::uint32_t delimiter, SpanId span) {
  Token t;
  t.kind = kind;
  t.delimiter = static_cast<Delimiter>(delimiter);
  t.span = span;
  return t;
}

// True when the token is still the input token its span points to. Text is compared by address, so
// an equal spelling stored elsewhere does not count. The call-site span fails the first test,
// since decoding never yields more than kCallSite tokens.
bool is_copy(const Token& t, const TokenStream& input) {
  if (t.span >= input.size()) return false;
  if (t.kind != TokenKind::Ident && t.kind != TokenKind::Punct &&
      t.kind != TokenKind::Literal) {
    return false;
  }
  const Token& in = input[t.span];
  return t.kind == in.kind && t.literal_form == in.literal_form &&
         t.text.data() == in.text.data() && t.text.size() == in.text.size() &&
         (t.kind != TokenKind::Punct || t.spacing == in.spacing);
}

// Punctuation is left out because its character travels in the head word, not in the text blob.
bool carries_text(const Token& t) {
  return t.kind == TokenKind::Ident || t.kind == TokenKind::Literal;
}

}  // namespace

TokenStream decode_input(const std::uint32_t* words, std::size_t nwords,
                         const std::uint8_t* text, std::size_t ntext) {
  if (nwords % kInputRecordWords != 0) {
    malformed("not a whole number of records");
  }
  // A null pointer is accepted for an empty buffer, since nothing is then read through it.
  if ((nwords != 0 && words == nullptr) || (ntext != 0 && text == nullptr)) {
    malformed("missing buffer");
  }
  std::size_t count = nwords / kInputRecordWords;
  // Every record index is a span id, and the call-site id is not one.
  if (count > kCallSite) malformed("too many records");
  if (!is_utf8(text, ntext)) malformed("text is not UTF-8");

  TokenStream out;
  out.reserve(count);
  std::vector<std::uint32_t> open;  // indices of the groups not yet closed
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t* r = words + i * kInputRecordWords;
    // The head holds the kind in its low byte, the detail (spacing or delimiter) in the next and
    // the character in the upper half: 0x002C in the upper half is a comma.
    std::uint32_t kind = r[0] & 0xFF;
    std::uint32_t detail = (r[0] >> 8) & 0xFF;
    std::uint32_t ch = r[0] >> 16;
    auto span = static_cast<SpanId>(i);
    bool no_text = r[1] == 0 && r[2] == 0;
    // Kinds without a case here, such as Copy, which the encoder writes, end in the default and
    // are refused.
    switch (static_cast<WireKind>(kind)) {
      case WireKind::Ident:
      case WireKind::Literal: {
        if (detail != 0 || ch != 0) malformed("stray bits in a leaf record");
        std::string_view s = text_slice(r, text, ntext);
        out.push_back(kind == static_cast<std::uint32_t>(WireKind::Ident)
                          ? make_ident(s, span)
                          : make_literal(s, span));
        break;
      }
      case WireKind::Punct:
        if (detail > 1) malformed("unknown spacing");
        if (!is_punctuation(ch)) malformed("not a punctuation character");
        if (!no_text) malformed("text on a punctuation record");
        out.push_back(make_punct(static_cast<char>(ch),
                                 static_cast<Spacing>(detail), span));
        break;
      case WireKind::Open:
        if (detail > kMaxDelimiter) malformed("unknown delimiter");
        if (ch != 0 || !no_text) malformed("stray bits in a group record");
        open.push_back(span);
        out.push_back(group_token(TokenKind::Open, detail, span));
        break;
      case WireKind::Close: {
        if (detail > kMaxDelimiter) malformed("unknown delimiter");
        if (ch != 0 || !no_text) malformed("stray bits in a group record");
        if (open.empty()) malformed("a group closes that was never opened");
        // Every record adds exactly one token, so a record index is also an index into out.
        std::uint32_t o = open.back();
        open.pop_back();
        if (static_cast<std::uint32_t>(out[o].delimiter) != detail) {
          malformed("a group closes with another delimiter");
        }
        // Distance from the opening token to its closing one: opened at 2 and closed at 6, skip is
        // 4.
        out[o].skip = span - o;
        out.push_back(group_token(TokenKind::Close, detail, span));
        break;
      }
      default:
        malformed("unknown record kind");
    }
  }
  if (!open.empty()) malformed("a group is never closed");
  return out;
}

EncodedOutput encode_output(const TokenStream& out, const TokenStream& input) {
  // Size the text first so both buffers are allocated once.
  std::size_t ntext = 0;
  for (const Token& t : out) {
    // This condition must select the same tokens as the writing loop below, or text_record would
    // copy past the end of the buffer.
    if (carries_text(t) && !is_copy(t, input)) ntext += t.text.size();
  }
  // Offsets and lengths go out as 32-bit words; this bound keeps the casts in text_record from
  // cutting them.
  if (ntext > std::numeric_limits<std::uint32_t>::max()) {
    stop("internal error in tolvar-derive: the output text is too large");
  }

  // Both buffers are sized once and written in place.
  EncodedOutput enc;
  enc.words.resize(out.size() * kOutputRecordWords);
  enc.text.resize(ntext);
  std::uint32_t* w = enc.words.data();
  std::size_t text_at = 0;
  // Writes one record and moves w on. It must run once per token, as words has room for exactly
  // that many.
  auto record = [&w](std::uint32_t head, std::uint32_t w1, std::uint32_t w2,
                     SpanId span) {
    w[0] = head;
    w[1] = w1;
    w[2] = w2;
    w[3] = span;
    w += kOutputRecordWords;
  };
  auto text_record = [&](WireKind kind, const Token& t) {
    std::memcpy(enc.text.data() + text_at, t.text.data(), t.text.size());
    record(wire_head(kind, 0, 0), static_cast<std::uint32_t>(text_at),
           static_cast<std::uint32_t>(t.text.size()), t.span);
    text_at += t.text.size();
  };

  for (const Token& t : out) {
    if (is_copy(t, input)) {
      // The span doubles as the index of the input record, so no text is sent.
      record(wire_head(WireKind::Copy, 0, 0), t.span, 0, t.span);
      continue;
    }
    switch (t.kind) {
      case TokenKind::Ident:
        text_record(WireKind::Ident, t);
        break;
      case TokenKind::Literal:
        text_record(t.literal_form == LiteralForm::StringValue
                        ? WireKind::StringValue
                        : WireKind::Literal,
                    t);
        break;
      case TokenKind::Punct: {
        // Text that is not exactly one byte becomes 0 instead of passing for its first character.
        // The cast to unsigned char keeps a byte above 0x7F from being sign-extended.
        std::uint32_t ch =
            t.text.size() == 1 ? static_cast<unsigned char>(t.text[0]) : 0;
        if (!is_punctuation(ch)) {
          stop(
              "internal error in tolvar-derive: a punctuation token has no "
              "valid character");
        }
        record(wire_head(WireKind::Punct, static_cast<std::uint32_t>(t.spacing),
                         ch),
               0, 0, t.span);
        break;
      }
      case TokenKind::Open:
      case TokenKind::Close:
        record(wire_head(wire_kind(t.kind),
                         static_cast<std::uint32_t>(t.delimiter), 0),
               0, 0, t.span);
        break;
    }
  }
  return enc;
}

}  // namespace tolvar
