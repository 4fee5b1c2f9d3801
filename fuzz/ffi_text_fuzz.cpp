// Fuzzes the C entry with mutated definitions: the input is Rust text, lexed
// by the core's lexer (text that does not lex is skipped) and expanded by
// all five derives, each answer one the host can take. Seeds come from the
// inputs of testdata/*.golden (scripts/fuzz-seeds writes them).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "testing/expansion_check.h"
#include "testing/lexer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  tolvar::TokenStream tokens;
  std::string error;
  if (!tolvar::lex(source, tokens, error)) return 0;
  tolvar::WireInput input = tolvar::host_records(tokens);
  for (tolvar::Derive derive : tolvar::kDerives) {
    std::string problem = tolvar::check_expansion(derive, input);
    if (!problem.empty()) {
      std::string_view name = tolvar::derive_name(derive);
      std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()),
                   name.data(), problem.c_str());
      std::abort();
    }
  }
  return 0;
}
