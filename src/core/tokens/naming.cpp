/*
 * Joins the parts with underscores, then filters the whole text in one pass, so seams collapse
 * like inner runs.
 */
#include "tokens/naming.h"

#include "tokens/unicode.h"

namespace tolvar {

std::string constant_name(std::string_view bound_text,
                          std::string_view name_text) {
  std::string joined = "_DERIVE_";
  joined.append(bound_text).append("_FOR_").append(name_text);

  std::string out;
  out.reserve(joined.size());
  std::size_t pos = 0;
  while (pos < joined.size()) {
    // decode_utf8 advances `pos`, so the start is kept to copy the character's bytes.
    const std::size_t begin = pos;
    char32_t c = 0;
    // An invalid byte is one character outside identifiers, like a blank.
    if (decode_utf8(joined, pos, c) && is_xid_continue(c) && c != U'_') {
      out.append(joined, begin, pos - begin);
    } else if (out.empty() || out.back() != '_') {
      // For `_Foo`, `_FOR_` has already written the underscore, giving `_FOR_Foo`.
      out.push_back('_');
    }
  }
  return out;
}

}  // namespace tolvar
