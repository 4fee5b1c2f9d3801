#include "tokens/arena.h"

#include <cstring>

namespace tolvar {
namespace {

// Chunks start small, since most expansions store a few short names, and
// double up to the largest size.
constexpr std::size_t kFirstChunk = 512;
constexpr std::size_t kLargestChunk = 16 * 1024;

char* reserve(Arena& arena, std::size_t n) {
  if (n > arena.left) {
    std::size_t chunk = kLargestChunk;
    if (arena.chunks.size() < 5) chunk = kFirstChunk << arena.chunks.size();
    // Large texts get a chunk of their own so the current one keeps its room.
    bool own = n > chunk / 4;
    std::size_t size = own ? n : chunk;
    // The slot comes first, so that the new chunk is never left unowned.
    arena.chunks.push_back(nullptr);
    arena.chunks.back() = new char[size];
    if (own) return arena.chunks.back();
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
