// Temporary: echoes the definition inside an anonymous constant until the
// parser lands, so the host layer can be exercised end to end.
#include "entry.h"

#include "token_stream.h"

namespace tolvar {

TokenStream run_derive(const TokenStream& input, Generator, Arena&) {
  TokenStream out;
  append_ident(out, "const");
  append_ident(out, "_");
  append_op(out, ":");
  append_group(out, Delimiter::Parenthesis, {});
  append_op(out, "=");
  append_group(out, Delimiter::Brace, input);
  append_op(out, ";");
  return out;
}

}  // namespace tolvar
