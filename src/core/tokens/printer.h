// Token streams as text: one blank between tokens, none after a joint
// punctuation mark, so `::`, `=>`, `->`, `>>` and `'i` come out together.
// Undelimited groups print as « … ». Tests compare whole outputs this way.
#pragma once

#include <string>

#include "tokens/token.h"

namespace tolvar {

std::string to_text(const Token* begin, const Token* end);
std::string to_text(const TokenStream& tokens);

// The same text, each token that carries a span other than the call site
// marked with `@` and the span id: `Holder@3`, `(@7 … )`.
std::string to_text_with_spans(const TokenStream& tokens);

// One token as these texts show it, `@` and its span id after it when
// `with_span` is set and it has one.
void append_token_text(std::string& out, const Token& t, bool with_span);

// A string value as a Rust string literal, with the escapes Rust uses.
std::string quote_string(std::string_view value);

}  // namespace tolvar
