// A stop ends an expansion at once; the host receives its message in place
// of an output. It is the core's only exception, caught at the C entry.
#pragma once

#include <string>

namespace tolvar {

struct Stop {
  std::string message;
};

[[noreturn]] inline void stop(std::string message) {
  throw Stop{std::move(message)};
}

}  // namespace tolvar
