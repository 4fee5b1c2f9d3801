// Runs the C entry the way the host does and checks that its answer is one
// the host can always take: a stop with a message, or a well-formed output
// buffer (balanced groups, texts inside the blob, valid identifiers, spans
// and copies that name input records). Shared by the fuzz targets and the
// tests that replay what they found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "derive/derives.h"
#include "testing/host_records.h"

namespace tolvar {

// Input records and text blob, as the host writes them.
using WireInput = HostRecords;

// What one call returned, with the sink's record of what it was handed.
struct Answer {
  std::uint32_t status = 0;
  int calls = 0;
  bool words_null = false;
  std::size_t nwords = 0;
  std::vector<std::uint32_t> words;
  std::string text;
};

// Any number may be passed as a derive: the entry refuses one it does not
// know with a stop.
Answer call_entry(Derive derive, const WireInput& input);

// Empty when `answer` is a valid reply to `input`, else what is wrong.
std::string check_answer(const WireInput& input, const Answer& answer);

// call_entry then check_answer.
std::string check_expansion(Derive derive, const WireInput& input);

}  // namespace tolvar
