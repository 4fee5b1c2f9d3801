// The core keeps nothing from one call to the next, so the compiler may
// expand on several threads at once: every thread must get exactly the
// answer a lone call gets. CI also runs this under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "testing/expansion_check.h"
#include "testing/lexer.h"

namespace tolvar {
namespace {

struct Request {
  Derive derive;
  WireInput input;
};

// Every derive over definitions that expand, fail to parse, stop, or go
// past the nesting limit.
std::vector<Request> requests() {
  static const char* const kSources[] = {
      "struct Pair < T : HasInterner > { first : T , second : Vec < T > }",
      "enum Tree < I : Interner > { Leaf ( Label < I > , u32 ) , Empty }",
      "# [ has_interner ( X ) ] enum E { A { r#type : u8 } , B ( T , U ) , C "
      "}",
      "# [ has_interner ( X ) ] struct S < 'a , T : ? Sized , const N : usize "
      "> ( & 'a T , [ u8 ; N ] ) where T : Tr < Item = u8 > ;",
      "struct NoInterner < A , B > ( A , B ) ;",
      "struct Broken < T : HasInterner > ( T ) ; ;",
      "union U { a : u8 }",
  };
  std::vector<Request> out;
  for (const char* source : kSources) {
    TokenStream tokens;
    std::string error;
    EXPECT_TRUE(lex(source, tokens, error)) << error;
    for (Derive derive : kDerives)
      out.push_back(Request{derive, host_records(tokens)});
  }
  std::string deep = "# [ has_interner ( X ) ] struct S ( ";
  for (int i = 0; i < 1000; ++i) deep += "& ";
  deep += "u8 ) ;";
  TokenStream tokens;
  std::string error;
  EXPECT_TRUE(lex(deep, tokens, error)) << error;
  out.push_back(Request{Derive::Fold, host_records(tokens)});
  return out;
}

bool same(const Answer& a, const Answer& b) {
  return a.status == b.status && a.calls == b.calls && a.words == b.words &&
         a.text == b.text;
}

TEST(Threads, ConcurrentExpansionsGiveTheLoneAnswer) {
  const std::vector<Request> all = requests();
  std::vector<Answer> expected;
  for (const Request& r : all) {
    expected.push_back(call_entry(r.derive, r.input));
    EXPECT_EQ(check_answer(r.input, expected.back()), "");
  }

  constexpr int kThreads = 8;
  constexpr int kRounds = 20;
  std::atomic<int> mismatches{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) {
        // Each thread walks the requests from its own starting point, so
        // different derives and inputs run side by side.
        for (std::size_t k = 0; k < all.size(); ++k) {
          std::size_t i = (k + static_cast<std::size_t>(t) * 5) % all.size();
          if (!same(call_entry(all[i].derive, all[i].input), expected[i]))
            ++mismatches;
        }
      }
    });
  }
  go = true;
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace tolvar
