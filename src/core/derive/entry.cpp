#include "derive/entry.h"

#include "syntax/parse_error.h"
#include "syntax/parser.h"

namespace tolvar {

TokenStream run_derive(const TokenStream& input, Generator generate,
                       Arena& arena) {
  DeriveInput parsed;
  if (std::optional<ParseError> error = parse_derive_input(input, parsed))
    return compile_error_tokens(*error, arena);
  if (parsed.kind == DeriveInput::Kind::Union)
    return compile_error_tokens(
        ParseError{"unexpected unsupported untagged union", parsed.first_span,
                   parsed.last_span},
        arena);
  return generate(build_structure(parsed, arena));
}

}  // namespace tolvar
