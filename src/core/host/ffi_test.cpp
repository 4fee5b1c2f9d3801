/*
 * Drives the C entry through call_entry and checks the form of each answer: its status, how often
 * the sink was called and whether records came with it. One test sends requests that must fail;
 * the other sends a valid definition through each derive and accepts an expansion or a stop.
 */
#include "host/ffi.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "host/wire.h"
#include "testing/expansion_check.h"
#include "testing/test_support.h"

namespace tolvar {
namespace {

TEST(CEntry, FailuresReachTheSinkOnceAsAStop) {
  WireInput good = host_records(lexed("struct S ;"));
  WireInput unclosed;
  // The record is valid by itself, so decoding reaches the end of the buffer and fails on the
  // group still open.
  unclosed.words = {wire_head(WireKind::Open,
                              static_cast<std::uint32_t>(Delimiter::Brace), 0),
                    0, 0};
  struct Case {
    const char* name;
    Derive derive;
    const WireInput* input;
    const char* message_start;
  };
  const Case cases[] = {
      {"unknown derive", static_cast<Derive>(kDeriveCount), &good,
       "internal error in tolvar-derive"},
      {"far unknown derive", static_cast<Derive>(0xFFFFFFFFu), &good,
       "internal error in tolvar-derive"},
      {"malformed input", Derive::HasInterner, &unclosed,
       "malformed input buffer from the host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer a = call_entry(c.derive, *c.input);
    EXPECT_EQ(a.status, 1u);
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(a.words_null);
    EXPECT_EQ(a.nwords, 0u);
    // From position 0, rfind can match only at the start, so this is a prefix test.
    EXPECT_EQ(a.text.rfind(c.message_start, 0), 0u) << a.text;
  }
}

TEST(CEntry, EveryDeriveAnswersExactlyOnce) {
  // Whatever each generator makes of it, the sink hears once, and a stop
  // comes without records.
  WireInput input = host_records(lexed("struct S ;"));
  for (Derive derive : kDerives) {
    SCOPED_TRACE(derive_name(derive));
    Answer a = call_entry(derive, input);
    EXPECT_LE(a.status, 1u);
    EXPECT_EQ(a.calls, 1);
    if (a.status == 1) {
      EXPECT_TRUE(a.words_null);
      EXPECT_FALSE(a.text.empty());
    } else {
      EXPECT_EQ(a.nwords % kOutputRecordWords, 0u);
    }
  }
}

}  // namespace
}  // namespace tolvar
