// Replays the inputs the fuzz targets once failed on (ffi_fuzz.cpp,
// ffi_text_fuzz.cpp), kept in testdata/fuzz-regressions/, and checks that
// the generator behind ffi_fuzz only writes buffers the host could write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "expansion_check.h"
#include "lexer.h"
#include "stop.h"
#include "token_gen.h"
#include "wire.h"

namespace tolvar {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> files_in(const std::string& dir) {
  std::vector<fs::path> files;
  const fs::path root = fs::path(TOLVAR_TESTDATA) / "fuzz-regressions" / dir;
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
    ASSERT_TRUE(lex(source, tokens, error)) << error;
    WireInput input = host_records(tokens);
    for (std::uint32_t derive = 0; derive < 5; ++derive)
      EXPECT_EQ(check_expansion(derive, input), "") << "derive " << derive;
  }
}

// A buffer the host could not have written would only test the decoder's
// refusal, not the parser and generators behind it.
TEST(TokenGenerator, WritesBuffersTheDecoderTakes) {
  std::mt19937 random(7);  // fixed, so a failure repeats
  for (int i = 0; i < 500; ++i) {
    std::vector<std::uint8_t> bytes(random() % 300);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    GeneratedInput g = generate_input(bytes.data(), bytes.size(), 4096);
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_LT(g.derive, 5u);
    EXPECT_LE(g.input.words.size() / kInputRecordWords, 4096u);
    try {
      decode_input(g.input.words.data(), g.input.words.size(),
                   reinterpret_cast<const std::uint8_t*>(g.input.text.data()),
                   g.input.text.size());
    } catch (const Stop& s) {
      ADD_FAILURE() << s.message;
    }
  }
}

}  // namespace
}  // namespace tolvar
