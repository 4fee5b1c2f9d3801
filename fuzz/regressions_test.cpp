// Replays the inputs the fuzz targets once failed on (ffi_fuzz.cpp,
// ffi_text_fuzz.cpp), kept in fuzz/regressions/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/expansion_check.h"
#include "testing/lexer.h"
#include "testing/token_gen.h"

namespace tolvar {
namespace {

namespace fs = std::filesystem;

// The order directory_iterator yields is unspecified, so the paths are sorted to keep every run in
// the same order. A missing directory throws and an empty one fails the expectation, so a wrong
// path cannot pass by looping over nothing.
std::vector<fs::path> files_in(const std::string& dir) {
  std::vector<fs::path> files;
  const fs::path root = fs::path(TOLVAR_FUZZ_REGRESSIONS) / dir;
  for (const fs::directory_entry& e : fs::directory_iterator(root))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  EXPECT_FALSE(files.empty()) << root << " holds no inputs";
  return files;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FuzzRegressions, GeneratedTokenInputs) {
  for (const fs::path& path : files_in("tokens")) {
    SCOPED_TRACE(path.filename().string());
    std::string bytes = read_file(path);
    // The bytes pick both the derive and the token tree, so one file replays one derive, through
    // the same two calls as ffi_fuzz.cpp.
    GeneratedInput g = generate_input(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(check_expansion(g.derive, g.input), "");
  }
}

TEST(FuzzRegressions, DefinitionTexts) {
  for (const fs::path& path : files_in("text")) {
    SCOPED_TRACE(path.filename().string());
    std::string source = read_file(path);
    TokenStream tokens;
    std::string error;
    // The fuzz target skips text that does not lex; here it fails the test and ends it, so later
    // files are not replayed.
    ASSERT_TRUE(lex(source, tokens, error)) << error;
    WireInput input = host_records(tokens);
    for (Derive derive : kDerives)
      EXPECT_EQ(check_expansion(derive, input), "") << derive_name(derive);
  }
}

}  // namespace
}  // namespace tolvar
