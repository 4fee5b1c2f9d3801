#include "tokens/arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvar {
namespace {

// Texts of every size around the chunk sizes, small and large interleaved,
// so that a large text taking the current chunk's room, or written past its
// own, shows as a changed text (and under AddressSanitizer as an overflow).
TEST(Arena, TextsOfAnySizeStayWholeAndApart) {
  const std::size_t sizes[] = {1,   7,     100,   128, 129,    512,
                               513, 3,     4096,  5,   8192,   16384,
                               2,   16385, 65536, 11,  1 << 20};
  Arena arena;
  std::vector<std::string> texts;
  std::vector<std::string_view> stored;
  for (std::size_t i = 0; i < 3 * std::size(sizes); ++i) {
    std::size_t size = sizes[i % std::size(sizes)];
    texts.push_back(std::string(size, static_cast<char>('a' + i % 26)));
    stored.push_back(store(arena, texts.back()));
    stored.push_back(store_numbered(arena, "n", i));
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(stored[2 * i], texts[i]) << "text " << i;
    EXPECT_NE(stored[2 * i].data(), texts[i].data());
    EXPECT_EQ(stored[2 * i + 1], "n" + std::to_string(i));
  }
}

TEST(Arena, AnEmptyTextTakesNoRoom) {
  Arena arena;
  EXPECT_TRUE(store(arena, "").empty());
  EXPECT_TRUE(arena.chunks.empty());
}

}  // namespace
}  // namespace tolvar
