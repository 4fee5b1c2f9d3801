/*
 * Turns a parse error into quoted text for messages, or into a `compile_error!` call whose spans
 * make the compiler report the message at the place of the syntax error.
 */
#include "syntax/parse_error.h"

#include "tokens/printer.h"
#include "tokens/token_stream.h"

namespace tolvar {

std::string debug_form(const ParseError& error) {
  return "Error(" + quote_string(error.message) + ")";
}

TokenStream compile_error_tokens(const ParseError& error, Arena& arena) {
  TokenStream out;
  append_ident(out, "compile_error", error.start);
  out.push_back(make_punct('!', Spacing::Alone, error.start));
  std::size_t open = open_group(out, Delimiter::Brace, error.end);
  out.push_back(make_string_value(store(arena, error.message), error.end));
  close_group(out, open);
  return out;
}

}  // namespace tolvar
