#include "arena.h"

#include <cstring>

namespace tolvar {
namespace {

constexpr std::size_t kChunk = 16 * 1024;

char* reserve(Arena& arena, std::size_t n) {
  if (n > arena.left) {
    // Large texts get a chunk of their own so the current one keeps its room.
    std::size_t size = n > kChunk / 4 ? n : kChunk;
    // The slot comes first, so that the new chunk is never left unowned.
    arena.chunks.push_back(nullptr);
    arena.chunks.back() = new char[size];
    if (size != kChunk) return arena.chunks.back();
    arena.free = arena.chunks.back();
    arena.left = size;
  }
  char* at = arena.free;
  arena.free += n;
  arena.left -= n;
  return at;
}

}  // namespace

Arena::~Arena() {
  for (char* chunk : chunks) delete[] chunk;
}

std::string_view store(Arena& arena, std::string_view text) {
  if (text.empty()) return {};
  char* at = reserve(arena, text.size());
  std::memcpy(at, text.data(), text.size());
  return {at, text.size()};
}

std::string_view store_numbered(Arena& arena, std::string_view prefix,
                                std::size_t n) {
  char digits[24];
  std::size_t len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  char* at = reserve(arena, prefix.size() + len);
  std::memcpy(at, prefix.data(), prefix.size());
  for (std::size_t i = 0; i < len; ++i)
    at[prefix.size() + i] = digits[len - 1 - i];
  return {at, prefix.size() + len};
}

}  // namespace tolvar
