// Input records for the C entry, written the way the Rust host writes them:
// one record per token of a lexed stream, texts of identifiers and literals
// in one blob. Benchmarks and recorders feed the entry with these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/wire.h"
#include "tokens/token.h"

namespace tolvar {

struct HostRecords {
  std::vector<std::uint32_t> words;
  std::string text;
};

inline HostRecords host_records(const TokenStream& tokens) {
  HostRecords r;
  r.words.reserve(tokens.size() * kInputRecordWords);
  for (const Token& t : tokens) {
    std::uint32_t offset = 0, length = 0, head = 0;
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        offset = static_cast<std::uint32_t>(r.text.size());
        length = static_cast<std::uint32_t>(t.text.size());
        r.text.append(t.text);
        head = wire_head(wire_kind(t.kind), 0, 0);
        break;
      case TokenKind::Punct:
        head = wire_head(WireKind::Punct, static_cast<std::uint32_t>(t.spacing),
                         static_cast<unsigned char>(t.text[0]));
        break;
      case TokenKind::Open:
      case TokenKind::Close:
        head = wire_head(wire_kind(t.kind),
                         static_cast<std::uint32_t>(t.delimiter), 0);
        break;
    }
    r.words.insert(r.words.end(), {head, offset, length});
  }
  return r;
}

}  // namespace tolvar
