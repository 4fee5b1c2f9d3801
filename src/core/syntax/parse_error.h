// A syntax error: one message and the spans where it starts and ends.
#pragma once

#include <cstdint>
#include <string>

#include "tokens/arena.h"
#include "tokens/token.h"

namespace tolvar {

struct ParseError {
  // What ended a parse that found no syntax error: the nesting limit, or
  // the stack the caller allowed it.
  enum class Limit : std::uint8_t { None, Nesting, Stack };
  std::string message;
  SpanId start = kCallSite;
  SpanId end = kCallSite;
  Limit limit = Limit::None;
};

// `Error("message")`, the form a stop quotes after its own text.
std::string debug_form(const ParseError& error);

// `compile_error ! { "message" }`: the identifier and `!` carry the start
// span, the brace group and the literal the end span.
TokenStream compile_error_tokens(const ParseError& error, Arena& arena);

}  // namespace tolvar
