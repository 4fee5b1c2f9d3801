/*
 * Parses the tokens and sends a syntax error, a limit or a union out before any generator runs, so
 * generators only see structs and enums. The arena is passed on to whatever builds the answer.
 */
#include "derive/entry.h"

#include "syntax/parse_error.h"
#include "syntax/parser.h"
#include "tokens/stop.h"

namespace tolvar {

std::optional<TokenStream> run_derive(const TokenStream& input,
                                      Generator generate, Arena& arena,
                                      std::uintptr_t stack_floor) {
  DeriveInput parsed;
  if (std::optional<ParseError> error = parse_derive_input(
          input, parsed, ParseLimits{kMaxNesting, stack_floor})) {
    switch (error->limit) {
      case ParseError::Limit::None:
        return compile_error_tokens(*error, arena);
      case ParseError::Limit::Nesting:
        // stop must not return: control would otherwise fall into the Stack case and ask for a
        // deeper stack.
        stop(error->message);
      case ParseError::Limit::Stack:
        return std::nullopt;
    }
  }
  if (parsed.kind == DeriveInput::Kind::Union)
    return compile_error_tokens(
        ParseError{"unexpected unsupported untagged union", parsed.first_span,
                   parsed.last_span},
        arena);
  return generate(build_structure(parsed, arena));
}

}  // namespace tolvar
