// Text storage for one expansion: names the core formats itself (bindings,
// the constant, messages) live here until the output has been handed over.
#pragma once

#include <string_view>
#include <vector>

namespace tolvar {

struct Arena {
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  std::vector<char*> chunks;  // owned, freed with the arena
  char* free = nullptr;
  std::size_t left = 0;
};

// Copies `text` into the arena; the view stays valid as long as the arena.
std::string_view store(Arena& arena, std::string_view text);
// The text of `prefix` followed by `n` in decimal, stored in the arena.
std::string_view store_numbered(Arena& arena, std::string_view prefix,
                                std::size_t n);

}  // namespace tolvar
