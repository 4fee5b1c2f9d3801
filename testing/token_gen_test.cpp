// The generator behind the token fuzz target writes only buffers the host
// could write.
#include "testing/token_gen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/wire.h"
#include "tokens/stop.h"

namespace tolvar {
namespace {

// A buffer the host could not have written would only test the decoder's
// refusal, not the parser and generators behind it.
TEST(TokenGenerator, WritesBuffersTheDecoderTakes) {
  std::mt19937 random(7);  // fixed, so a failure repeats
  for (int i = 0; i < 500; ++i) {
    std::vector<std::uint8_t> bytes(random() % 300);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    GeneratedInput g = generate_input(bytes.data(), bytes.size(), 4096);
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_LT(static_cast<std::uint32_t>(g.derive), kDeriveCount);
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
