// The C entry at the extremes of its input: a million levels of nesting end
// in the documented compile error at the place the limit was passed, without
// a stack as deep as the input; a hundred thousand fields, variants or
// arguments expand as usual.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "host/wire.h"
#include "syntax/limits.h"
#include "testing/expansion_check.h"
#include "testing/lexer.h"

namespace tolvar {
namespace {

constexpr std::size_t kDeep = 1000000;
// Far enough past the limit for the shapes that take the same roads as the
// million-level ones.
constexpr std::size_t kFarPast = 10000;
constexpr std::size_t kWide = 100000;

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// `piece` with `#` replaced by each index in turn, `n` times.
std::string numbered(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    for (char c : piece) {
      if (c == '#') {
        out += std::to_string(i);
      } else {
        out += c;
      }
    }
  }
  return out;
}

// Lexes and expands `source`; the answer must be well-formed.
Answer expand_text(Derive derive, const std::string& source, WireInput& input) {
  TokenStream tokens;
  std::string error;
  EXPECT_TRUE(lex(source, tokens, error)) << error;
  input = host_records(tokens);
  Answer answer = call_entry(derive, input);
  EXPECT_EQ(check_answer(input, answer), "");
  return answer;
}

bool is_compile_error(const Answer& a) {
  return a.status == 0 && a.words.size() == 5 * kOutputRecordWords &&
         (a.words[0] & 0xFF) == static_cast<std::uint32_t>(WireKind::Ident) &&
         a.text.compare(a.words[1], a.words[2], "compile_error") == 0;
}

std::string error_message(const Answer& a) {
  if (!is_compile_error(a)) return "";
  const std::uint32_t* message = &a.words[3 * kOutputRecordWords];
  return a.text.substr(message[1], message[2]);
}

const std::string kNestingError = "nesting deeper than " +
                                  std::to_string(kMaxNesting) +
                                  " levels is not supported";

TEST(DeepInput, PastTheNestingLimitIsACompileErrorWhereItWasPassed) {
  const std::string attr = "# [ has_interner ( X ) ] ";
  // Tokens before the first nested one, and tokens per level, when the
  // place can be counted; 0 tokens per level leaves the place unchecked.
  struct Case {
    const char* name;
    Derive derive;
    std::string source;
    std::size_t before, per_level;
  };
  const Case cases[] = {
      {"parenthesized types", Derive::Fold,
       attr + "struct S ( " + repeat("( ", kDeep) + "u8 " +
           repeat(") ", kDeep) + ") ;",
       10, 1},
      {"slices", Derive::Visit,
       attr + "struct S ( " + repeat("[ ", kFarPast) + "u8 " +
           repeat("] ", kFarPast) + ") ;",
       10, 1},
      {"references", Derive::Zip,
       attr + "struct S ( " + repeat("& ", kDeep) + "u8 ) ;", 10, 1},
      {"pointers", Derive::SuperVisit,
       attr + "struct S { f : " + repeat("* const ", kFarPast) + "u8 }", 12, 2},
      {"undelimited groups", Derive::Fold,
       attr + "struct S ( " + repeat("\xC2\xAB ", kDeep) + "u8 " +
           repeat("\xC2\xBB ", kDeep) + ") ;",
       0, 0},
      {"generic arguments", Derive::HasInterner,
       "struct S < T : HasInterner > ( " + repeat("A < ", kDeep) + "T " +
           repeat("> ", kDeep) + ") ;",
       0, 0},
      {"bindings", Derive::Fold,
       attr + "struct S ( " + repeat("A < B = ", kFarPast) + "u8 " +
           repeat("> ", kFarPast) + ") ;",
       0, 0},
      {"qualified paths", Derive::Visit,
       attr + "struct S ( " + repeat("< ", kFarPast) + "T " +
           repeat("as Tr > :: X ", kFarPast) + ") ;",
       10, 1},
      {"function pointer returns", Derive::Zip,
       attr + "struct S ( " + repeat("fn ( ) -> ", kFarPast) + "u8 ) ;", 10, 5},
      {"trait objects", Derive::Fold,
       attr + "struct S ( " + repeat("Box < dyn Fn ( ) -> ", kFarPast) + "u8 " +
           repeat("> ", kFarPast) + ") ;",
       0, 0},
      {"bounds on a parameter", Derive::HasInterner,
       "struct S < T : " + repeat("A < B : ", kDeep) + "C " +
           repeat("> ", kDeep) + "> ( T ) ;",
       0, 0},
      {"where clause", Derive::Fold,
       attr + "struct S where T : " + repeat("A < ", kFarPast) + "u8 " +
           repeat("> ", kFarPast) + "{ }",
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WireInput input;
    Answer a = expand_text(c.derive, c.source, input);
    ASSERT_TRUE(is_compile_error(a)) << a.text.substr(0, 200);
    EXPECT_EQ(error_message(a), kNestingError);
    if (c.per_level != 0) {
      // The token that opens level kMaxNesting + 1.
      EXPECT_EQ(a.words[3], c.before + kMaxNesting * c.per_level);
    }
  }
}

TEST(DeepInput, AnInternerTooDeepStopsLikeAnyInvalidInterner) {
  // The attribute's argument is only parsed inside the trait bound it goes
  // into, and a bound that does not parse is a stop, not a syntax error.
  // HasInterner only copies it into `type Interner = …;`.
  const std::string source = "# [ has_interner ( " +
                             repeat("Vec < ", kFarPast) + "X " +
                             repeat("> ", kFarPast) + ") ] struct S ;";
  for (Derive derive : kDerives) {
    SCOPED_TRACE(derive_name(derive));
    WireInput input;
    Answer a = expand_text(derive, source, input);
    if (derive == Derive::HasInterner) {
      EXPECT_EQ(a.status, 0u) << a.text;
      EXPECT_FALSE(is_compile_error(a)) << error_message(a);
    } else {
      EXPECT_EQ(a.status, 1u);
      EXPECT_NE(a.text.find(kNestingError), std::string::npos) << a.text;
    }
  }
}

TEST(DeepInput, GroupsThatAreNeverParsedDoNotCount) {
  // Discriminants and attributes are stepped over as whole groups, so no
  // depth limit applies to them, and nothing in them is emitted.
  const std::string deep = repeat("( ", kDeep) + "1 " + repeat(") ", kDeep);
  struct Case {
    Derive derive;
    std::string source;
  };
  const Case cases[] = {
      {Derive::HasInterner,
       "# [ has_interner ( X ) ] enum E { A = " + deep + ", B }"},
      {Derive::SuperVisit,
       "# [ has_interner ( X ) ] struct S { # [ doc " + deep + "] f : u8 }"},
      {Derive::Zip,
       "# [ has_interner ( X ) ] # [ doc " + deep + "] struct S ;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.substr(0, 40) + ", " +
                 std::string(derive_name(c.derive)));
    WireInput input;
    Answer a = expand_text(c.derive, c.source, input);
    EXPECT_EQ(a.status, 0u) << a.text;
    EXPECT_FALSE(is_compile_error(a)) << error_message(a);
    EXPECT_LT(a.words.size() / kOutputRecordWords, 1000u);
  }
}

TEST(DeepInput, JustBelowTheLimitExpands) {
  // Each type level is one parse level; the field itself is the first.
  const std::size_t levels = kMaxNesting - 1;
  const std::string source = "# [ has_interner ( X ) ] struct S ( " +
                             repeat("( ", levels) + "u8 " +
                             repeat(") ", levels) + ") ;";
  WireInput input;
  Answer a = expand_text(Derive::Fold, source, input);
  EXPECT_EQ(a.status, 0u) << a.text;
  EXPECT_FALSE(is_compile_error(a)) << error_message(a);
}

TEST(WideInput, HundredThousandsOfAKindExpand) {
  const std::string attr = "# [ has_interner ( X ) ] ";
  struct Case {
    const char* name;
    Derive derive;
    std::string source;
  };
  const Case cases[] = {
      {"named fields", Derive::Fold,
       attr + "struct S { " + numbered("f# : Vec < u8 > , ", kWide) + "}"},
      {"unnamed fields", Derive::Visit,
       attr + "struct S ( " + repeat("u8 , ", kWide) + ") ;"},
      {"variants", Derive::Zip,
       attr + "enum E { " + numbered("V# ( u8 , T ) , ", kWide) + "}"},
      {"generic arguments", Derive::SuperVisit,
       attr + "struct S ( A < " + repeat("u8 , ", kWide) + "> ) ;"},
      {"generic parameters", Derive::HasInterner,
       attr + "struct S < " + numbered("'a# , ", kWide) + "> ( u8 ) ;"},
      {"bounds", Derive::Fold,
       "struct S < T : HasInterner + " + repeat("A + ", kWide) + "> ( T ) ;"},
      {"where predicates", Derive::Fold,
       "struct S < T : HasInterner > ( T ) where " + repeat("T : A , ", kWide) +
           ";"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WireInput input;
    Answer a = expand_text(c.derive, c.source, input);
    EXPECT_EQ(a.status, 0u) << a.text;
    EXPECT_FALSE(is_compile_error(a)) << error_message(a);
  }
}

TEST(LongInput, NamesLongerThanATextChunkComeOutWhole) {
  // The constant's name holds both identifiers, so it is stored in a chunk
  // of its own, among the short names of the bindings.
  const std::string interner = "I" + repeat("x", 40000);
  const std::string name = "S" + repeat("y", 70000);
  const std::string source = "# [ has_interner ( " + interner + " ) ] enum " +
                             name + " { A ( u8 , u8 ) , B }";
  WireInput input;
  Answer a = expand_text(Derive::Visit, source, input);
  ASSERT_EQ(a.status, 0u) << a.text.substr(0, 200);
  const std::string constant =
      "_DERIVE_tolvar_ir_visit_Visit_" + interner + "_FOR_" + name;
  EXPECT_NE(a.text.find(constant), std::string::npos);
  EXPECT_NE(a.text.find("__binding_1"), std::string::npos);
}

}  // namespace
}  // namespace tolvar
