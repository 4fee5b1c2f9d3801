// The name of the constant an expansion wraps its impl in. It is formed from
// the printed trait bound and the type's name, so two derives on one type, or
// one derive on two types, never collide.
#pragma once

#include <string>
#include <string_view>

namespace tolvar {

// "_DERIVE_<bound>_FOR_<name>" with every run of characters that may not
// continue an identifier, together with the underscores around it, made one
// `_`. The printed spacing of `bound_text` therefore does not matter, and the
// result is always a valid identifier.
std::string constant_name(std::string_view bound_text,
                          std::string_view name_text);

}  // namespace tolvar
