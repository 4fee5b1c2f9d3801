// Quasi-quoting: a short template in Rust token notation with `$NAME`
// placeholders, so generated code reads the way it is specified. Every
// identifier, mark and group the template writes carries the call-site span;
// interpolated tokens keep theirs.
#pragma once

#include <initializer_list>
#include <string_view>

#include "token.h"

namespace tolvar {

struct QuoteArg {
  std::string_view name;  // without the `$`
  const Token* begin;
  const Token* end;
};

inline QuoteArg arg(std::string_view name, const TokenStream& tokens) {
  return {name, tokens.data(), tokens.data() + tokens.size()};
}
inline QuoteArg arg(std::string_view name, const Token& token) {
  return {name, &token, &token + 1};
}

// Templates hold identifiers, punctuation, groups, lifetimes such as `'i`
// and placeholders; marks written together (`::`, `>>`) are joint.
void quote_into(TokenStream& out, std::string_view tmpl,
                std::initializer_list<QuoteArg> args = {});
TokenStream quote(std::string_view tmpl,
                  std::initializer_list<QuoteArg> args = {});

}  // namespace tolvar
