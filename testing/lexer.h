// Rust source text to tokens, as the host would hand them over: lifetimes are
// a joint `'` and an identifier, every punctuation mark is its own token,
// joint when another mark follows directly. Used by tests, benchmarks and
// fuzz seeds; the host's own lexer serves real expansions.
#pragma once

#include <string>
#include <string_view>

#include "tokens/token.h"

namespace tolvar {

// Lexes `source` into `out`; token texts are views into `source` and each
// token's span id is its index in `out`. `«` and `»` delimit an undelimited
// group, the kind a macro_rules! substitution produces. Returns false and
// sets `error` on text that is no token stream (unbalanced groups, an
// unterminated literal or comment, a character that starts no token).
bool lex(std::string_view source, TokenStream& out, std::string& error);

}  // namespace tolvar
