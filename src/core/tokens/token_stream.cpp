/*
 * Builds tokens and appends them to a flat stream. Leaves are pushed as they come, while a group
 * is opened first and has its Open token completed once the content is in place. Tokens hold views
 * of their text and own none of it, so text passed in must outlive them.
 */
#include "tokens/token_stream.h"

namespace tolvar {
namespace {

// One static character per punctuation mark, so a Punct's text never needs
// storage of its own.
struct AsciiTable {
  char c[128];
  constexpr AsciiTable() : c() {
    for (int i = 0; i < 128; ++i) c[i] = static_cast<char>(i);
  }
};
constexpr AsciiTable kAscii;

Token make_leaf(TokenKind kind, std::string_view text, SpanId span) {
  Token t;
  t.kind = kind;
  t.span = span;
  t.text = text;
  return t;
}

}  // namespace

Token make_ident(std::string_view text, SpanId span) {
  return make_leaf(TokenKind::Ident, text, span);
}

Token make_punct(char c, Spacing spacing, SpanId span) {
  Token t;
  t.kind = TokenKind::Punct;
  t.spacing = spacing;
  t.span = span;
  // The mask keeps the index inside the 128 entries. Callers must pass ASCII: 0xBB would be folded
  // to 0x3B, a `;`.
  t.text = std::string_view(&kAscii.c[static_cast<unsigned char>(c) & 0x7F], 1);
  return t;
}

Token make_literal(std::string_view text, SpanId span) {
  return make_leaf(TokenKind::Literal, text, span);
}

Token make_string_value(std::string_view value, SpanId span) {
  Token t = make_literal(value, span);
  t.literal_form = LiteralForm::StringValue;
  return t;
}

void append_ident(TokenStream& out, std::string_view text, SpanId span) {
  out.push_back(make_ident(text, span));
}

void append_op(TokenStream& out, std::string_view ops, SpanId span) {
  for (std::size_t i = 0; i < ops.size(); ++i) {
    Spacing s = i + 1 < ops.size() ? Spacing::Joint : Spacing::Alone;
    out.push_back(make_punct(ops[i], s, span));
  }
}

void append_stream(TokenStream& out, const TokenStream& tail) {
  out.insert(out.end(), tail.begin(), tail.end());
}

void append_tokens(TokenStream& out, const Token* begin, const Token* end) {
  out.insert(out.end(), begin, end);
}

void append_group(TokenStream& out, Delimiter delimiter,
                  const TokenStream& content, SpanId span) {
  std::size_t open = open_group(out, delimiter, span);
  append_stream(out, content);
  close_group(out, open);
}

std::size_t open_group(TokenStream& out, Delimiter delimiter, SpanId span) {
  Token t;
  t.kind = TokenKind::Open;
  t.delimiter = delimiter;
  t.span = span;
  out.push_back(t);
  // An index stays valid when later appends reallocate the vector; a pointer to the Open token
  // would not.
  return out.size() - 1;
}

void close_group(TokenStream& out, std::size_t open_index) {
  Token t;
  t.kind = TokenKind::Close;
  t.delimiter = out[open_index].delimiter;
  t.span = out[open_index].span;
  // Taken before the Close is pushed, so out.size() is the index the Close will get. With the Open
  // at 2 and three content tokens, skip is 6 - 2 = 4 and tree_end gives 7.
  out[open_index].skip = static_cast<std::uint32_t>(out.size() - open_index);
  out.push_back(t);
}

}  // namespace tolvar
