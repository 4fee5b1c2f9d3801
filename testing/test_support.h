// Helpers shared by the core's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "testing/lexer.h"
#include "tokens/token.h"

namespace tolvar {

// Lexes text that outlives the tokens (a literal, or a string the test
// keeps); a lexing failure fails the test.
inline TokenStream lexed(std::string_view source) {
  TokenStream out;
  std::string error;
  EXPECT_TRUE(lex(source, out, error)) << error << " in: " << source;
  return out;
}

}  // namespace tolvar
