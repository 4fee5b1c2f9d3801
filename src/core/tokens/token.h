// The token model shared by every layer of the core: a flat sequence of
// tokens in which a group is an Open token, its content and a Close token.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tolvar {

// Spans are opaque ids owned by the host; the core only copies them. An input
// token's span id is its index in the input stream.
using SpanId = std::uint32_t;
inline constexpr SpanId kCallSite = 0xFFFFFFFFu;

enum class TokenKind : std::uint8_t {
#define TOLVAR_TOKEN_KIND(name, number) name = number,
#include "tokens/token_kinds.def"
};
enum class Delimiter : std::uint8_t {
#define TOLVAR_DELIMITER(name, number) name = number,
#include "tokens/delimiters.def"
};
enum class Spacing : std::uint8_t { Alone, Joint };
// A literal is either source text (as written) or a string value that the
// host escapes itself when it builds the literal.
enum class LiteralForm : std::uint8_t { Text, StringValue };

struct Token {
  TokenKind kind = TokenKind::Punct;
  Delimiter delimiter = Delimiter::None;  // Open and Close
  Spacing spacing = Spacing::Alone;       // Punct
  LiteralForm literal_form = LiteralForm::Text;
  SpanId span = kCallSite;
  // Open: distance to its Close, so a whole group is skipped in one step.
  std::uint32_t skip = 0;
  // Ident: printed form, `r#` included. Literal: text or value. Punct: one
  // character. Open and Close: empty. The text lives in the input buffer, in
  // static storage or in the call's Arena.
  std::string_view text;
};

using TokenStream = std::vector<Token>;

Token make_ident(std::string_view text, SpanId span = kCallSite);
Token make_punct(char c, Spacing spacing = Spacing::Alone,
                 SpanId span = kCallSite);
Token make_literal(std::string_view text, SpanId span = kCallSite);
Token make_string_value(std::string_view value, SpanId span = kCallSite);

inline bool is_ident(const Token& t) { return t.kind == TokenKind::Ident; }
inline bool is_ident(const Token& t, std::string_view text) {
  return t.kind == TokenKind::Ident && t.text == text;
}
inline bool is_punct(const Token& t, char c) {
  return t.kind == TokenKind::Punct && t.text.size() == 1 && t.text[0] == c;
}
inline bool is_open(const Token& t, Delimiter d) {
  return t.kind == TokenKind::Open && t.delimiter == d;
}

// Index one past the token tree that starts at `i` (a leaf or a whole group).
inline std::size_t tree_end(const Token* tokens, std::size_t i) {
  return tokens[i].kind == TokenKind::Open ? i + tokens[i].skip + 1 : i + 1;
}

}  // namespace tolvar
