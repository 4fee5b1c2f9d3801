// Quasi-quoting: a short template in Rust token notation with `$NAME`
// placeholders, so generated code reads the way it is specified. Every
// identifier, mark and group the template writes carries the call-site span;
// interpolated tokens keep theirs.
//
// Templates are lexed when the core is compiled: a template is a constexpr
// value made by `make_template`, and a template that is no token stream
// fails the build there. At run time quoting only copies tokens.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "tokens/callback.h"
#include "tokens/punctuation.h"
#include "tokens/token.h"

namespace tolvar {

// Appends an argument's tokens where its placeholder stands, so that a large
// argument is written once, in place, instead of built apart and copied.
using Writer = Callback<void(TokenStream&)>;

struct QuoteArg {
  std::string_view name;  // without the `$`
  const Token* begin;
  const Token* end;
  const Writer* write = nullptr;  // instead of the tokens, when set
};

inline QuoteArg arg(std::string_view name, const TokenStream& tokens) {
  return {name, tokens.data(), tokens.data() + tokens.size()};
}
inline QuoteArg arg(std::string_view name, const Token& token) {
  return {name, &token, &token + 1};
}
// Only for the argument list of a quoting call: the writer may be a
// temporary that lives as long as that call.
inline QuoteArg arg(std::string_view name, const Writer& write) {
  return {name, nullptr, nullptr, &write};
}

// One token of a lexed template. A placeholder is an Ident whose text is
// the placeholder's name.
struct TemplateToken {
  TokenKind kind = TokenKind::Punct;
  Delimiter delimiter = Delimiter::None;
  Spacing spacing = Spacing::Alone;
  bool placeholder = false;
  std::string_view text;
};

struct TemplateView {
  const TemplateToken* tokens;
  std::size_t size;
  std::string_view text;  // the template as written, for messages
};

// Fails the build when reached while a template is lexed at compile time;
// stops when a template is lexed at run time.
[[noreturn]] void bad_template(std::string_view text, const char* why);

// Templates hold identifiers, punctuation, groups, lifetimes such as `'i`
// and placeholders; marks written together (`::`, `>>`) are joint. A
// template of N characters holds fewer than N tokens.
template <std::size_t N>
struct Template {
  TemplateToken tokens[N];
  std::size_t size = 0;
  std::string_view text;
  constexpr operator TemplateView() const {  // NOLINT: a view of the template
    return {tokens, size, text};
  }
};

namespace quote_lexing {

inline constexpr std::size_t kMaxDepth = 32;

// Any punctuation but `$`, which starts a placeholder.
constexpr bool is_mark(char c) {
  return c != '$' && is_punctuation(static_cast<unsigned char>(c));
}
constexpr bool is_word(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_';
}
constexpr Delimiter delimiter_of(char c) {
  return c == '(' || c == ')'   ? Delimiter::Parenthesis
         : c == '[' || c == ']' ? Delimiter::Bracket
                                : Delimiter::Brace;
}

}  // namespace quote_lexing

template <std::size_t N>
constexpr Template<N> make_template(const char (&source)[N]) {
  using namespace quote_lexing;
  Template<N> t{};
  std::string_view text(source, N - 1);
  t.text = text;
  Delimiter opens[kMaxDepth] = {};
  std::size_t depth = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    TemplateToken& token = t.tokens[t.size];
    if (c == ' ' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '$' || is_word(c)) {
      std::size_t begin = c == '$' ? i + 1 : i;
      std::size_t j = begin;
      while (j < text.size() && is_word(text[j])) ++j;
      if (j == begin) bad_template(text, "names no placeholder");
      token.kind = TokenKind::Ident;
      token.placeholder = c == '$';
      token.text = text.substr(begin, j - begin);
      i = j;
    } else if (c == '(' || c == '[' || c == '{') {
      if (depth == kMaxDepth) bad_template(text, "nests too deep");
      opens[depth++] = delimiter_of(c);
      token.kind = TokenKind::Open;
      token.delimiter = delimiter_of(c);
      ++i;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth == 0 || opens[depth - 1] != delimiter_of(c))
        bad_template(text, "is unbalanced");
      --depth;
      token.kind = TokenKind::Close;
      token.delimiter = delimiter_of(c);
      ++i;
    } else if (is_mark(c)) {
      // A lifetime's quote is joined to its name, like any mark to the next.
      bool joint = i + 1 < text.size() && (is_mark(text[i + 1]) ||
                                           (c == '\'' && is_word(text[i + 1])));
      token.kind = TokenKind::Punct;
      token.spacing = joint ? Spacing::Joint : Spacing::Alone;
      token.text = text.substr(i, 1);
      ++i;
    } else {
      bad_template(text, "holds a character it cannot write");
    }
    ++t.size;
  }
  if (depth != 0) bad_template(text, "is unbalanced");
  return t;
}

// Appends the template's tokens, each placeholder replaced by its argument's
// tokens. A placeholder without an argument stops the expansion.
void quote_into(TokenStream& out, const TemplateView& tmpl,
                std::initializer_list<QuoteArg> args = {});
TokenStream quote(const TemplateView& tmpl,
                  std::initializer_list<QuoteArg> args = {});

}  // namespace tolvar
