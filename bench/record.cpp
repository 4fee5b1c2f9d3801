// Records what the core answers for every definition of a benchmark crate,
// for the floor derive to replay.
//
//   record DEFS_TXT OUT_BIN
//
// Each line of DEFS_TXT is `INDEX DERIVE,DERIVE,... ITEM`. OUT_BIN is a
// sequence of little-endian 32-bit words:
//
//   magic, entry count E, output record words W,
//   E entries of (word offset, word count, text offset, text length,
//                 input record count), entry = INDEX * the number of
//                 derives + the derive's number (derive/derives.def),
//   the output records of every entry, then their texts.
//
// An entry no line asked for has input record count 0xFFFFFFFF.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "derive/derives.h"
#include "host/ffi.h"
#include "host/wire.h"
#include "testing/host_records.h"
#include "testing/lexer.h"

namespace {

constexpr std::uint32_t kMagic = 0x464C4F54;  // "TOLF"

struct Answer {
  bool ok = false;
  std::vector<std::uint32_t> words;
  std::string text;
};

void sink(void* ctx, const std::uint32_t* words, std::size_t nwords,
          const std::uint8_t* text, std::size_t ntext) {
  Answer& a = *static_cast<Answer*>(ctx);
  a.ok = words != nullptr;
  if (words != nullptr) a.words.assign(words, words + nwords);
  a.text.assign(reinterpret_cast<const char*>(text), ntext);
}

struct Entry {
  std::uint32_t words_at = 0, nwords = 0, text_at = 0, ntext = 0;
  std::uint32_t ninput = 0xFFFFFFFFu;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: record DEFS_TXT OUT_BIN\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<Entry> entries;
  std::vector<std::uint32_t> words;
  std::string text;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::size_t index = 0;
    std::string derives;
    fields >> index >> derives;
    std::string item = line.substr(static_cast<std::size_t>(fields.tellg()));
    tolvar::TokenStream tokens;
    std::string error;
    if (!tolvar::lex(item, tokens, error)) {
      std::cerr << "definition " << index << ": " << error << "\n";
      return 1;
    }
    tolvar::HostRecords input = tolvar::host_records(tokens);
    if (entries.size() < (index + 1) * tolvar::kDeriveCount)
      entries.resize((index + 1) * tolvar::kDeriveCount);
    std::istringstream names(derives);
    std::string name;
    while (std::getline(names, name, ',')) {
      std::optional<tolvar::Derive> derive = tolvar::derive_named(name);
      if (!derive) {
        std::cerr << "definition " << index << ": unknown derive " << name
                  << "\n";
        return 1;
      }
      Answer answer;
      tolvar_derive_expand(
          static_cast<std::uint32_t>(*derive), input.words.data(),
          input.words.size(),
          reinterpret_cast<const std::uint8_t*>(input.text.data()),
          input.text.size(), sink, &answer);
      if (!answer.ok) {
        std::cerr << "definition " << index << ", " << name << ": "
                  << answer.text << "\n";
        return 1;
      }
      // Output texts are offsets into the entry's own text.
      Entry& e = entries[index * tolvar::kDeriveCount +
                         static_cast<std::uint32_t>(*derive)];
      e.words_at = static_cast<std::uint32_t>(words.size());
      e.nwords = static_cast<std::uint32_t>(answer.words.size());
      e.text_at = static_cast<std::uint32_t>(text.size());
      e.ntext = static_cast<std::uint32_t>(answer.text.size());
      e.ninput = static_cast<std::uint32_t>(tokens.size());
      words.insert(words.end(), answer.words.begin(), answer.words.end());
      text += answer.text;
    }
  }
  std::vector<std::uint32_t> out = {kMagic,
                                    static_cast<std::uint32_t>(entries.size()),
                                    static_cast<std::uint32_t>(words.size())};
  for (const Entry& e : entries)
    out.insert(out.end(), {e.words_at, e.nwords, e.text_at, e.ntext, e.ninput});
  out.insert(out.end(), words.begin(), words.end());
  std::ofstream file(argv[2], std::ios::binary);
  // The host is little-endian, as every target the benchmark runs on.
  file.write(reinterpret_cast<const char*>(out.data()),
             static_cast<std::streamsize>(out.size() * sizeof out[0]));
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::printf("%zu definitions, %zu output records, %zu text bytes\n",
              entries.size() / tolvar::kDeriveCount, words.size() / 4,
              text.size());
  return file ? 0 : 1;
}
