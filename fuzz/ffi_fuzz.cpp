// Fuzzes the C entry with generated token trees: every byte string becomes a
// well-formed input buffer for one of the five derives (see
// testing/token_gen.h), and the answer must be one the host can take.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "testing/expansion_check.h"
#include "testing/token_gen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  tolvar::GeneratedInput g = tolvar::generate_input(data, size);
  std::string problem = tolvar::check_expansion(g.derive, g.input);
  if (!problem.empty()) {
    std::string_view name = tolvar::derive_name(g.derive);
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()),
                 name.data(), problem.c_str());
    std::abort();
  }
  return 0;
}
