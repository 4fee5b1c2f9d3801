// The C entry at the extremes of its input: nesting as deep as the compiler
// takes expands, on a stack of its own; past the nesting limit, and at a
// million levels, the expansion stops with the documented message and
// without a stack as deep as the input; a hundred thousand fields, variants
// or arguments expand as usual.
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

bool expanded(const Answer& a) { return a.status == 0 && !is_compile_error(a); }

const std::string kNestingStop = "nesting deeper than " +
                                 std::to_string(kMaxNesting) +
                                 " levels is not supported";

// A definition nested `n` levels deep in one way, for each way a definition
// can nest.
struct Shape {
  const char* name;
  Derive derive;
  std::string (*source)(std::size_t n);
};

const std::string kAttr = "# [ has_interner ( X ) ] ";

const Shape kShapes[] = {
    {"parenthesized types", Derive::Fold,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("( ", n) + "u8 " +
              repeat(") ", n) + ") ;";
     }},
    {"tuples", Derive::HasInterner,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("( ", n) + "u8 " +
              repeat(", ) ", n) + ") ;";
     }},
    {"arrays", Derive::Visit,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("[ ", n) + "u8 " +
              repeat("; 1 ] ", n) + ") ;";
     }},
    {"slices", Derive::Visit,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("[ ", n) + "u8 " +
              repeat("] ", n) + ") ;";
     }},
    {"references", Derive::Zip,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("& ", n) + "u8 ) ;";
     }},
    {"pointers", Derive::SuperVisit,
     [](std::size_t n) {
       return kAttr + "struct S { f : " + repeat("* const ", n) + "u8 }";
     }},
    {"undelimited groups", Derive::Fold,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("\xC2\xAB ", n) + "u8 " +
              repeat("\xC2\xBB ", n) + ") ;";
     }},
    {"generic arguments", Derive::HasInterner,
     [](std::size_t n) {
       return "struct S < T : HasInterner > ( " + repeat("A < ", n) + "T " +
              repeat("> ", n) + ") ;";
     }},
    {"bindings", Derive::Fold,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("A < B = ", n) + "u8 " +
              repeat("> ", n) + ") ;";
     }},
    {"qualified paths", Derive::Visit,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("< ", n) + "T " +
              repeat("as Tr > :: X ", n) + ") ;";
     }},
    {"function pointer returns", Derive::Zip,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("fn ( ) -> ", n) + "u8 ) ;";
     }},
    {"trait objects", Derive::Fold,
     [](std::size_t n) {
       return kAttr + "struct S ( " + repeat("Box < dyn Fn ( ) -> ", n) +
              "u8 " + repeat("> ", n) + ") ;";
     }},
    {"bounds on a parameter", Derive::HasInterner,
     [](std::size_t n) {
       return "struct S < T : HasInterner + " + repeat("A < B : ", n) + "C " +
              repeat("> ", n) + "> ( T ) ;";
     }},
    {"where clause", Derive::Fold,
     [](std::size_t n) {
       return kAttr + "struct S where T : " + repeat("A < ", n) + "u8 " +
              repeat("> ", n) + "{ }";
     }},
    {"discriminant expressions", Derive::Zip,
     [](std::size_t n) {
       return kAttr + "enum E { A = " + repeat("- ", n) + "1 , B }";
     }},
    {"closures", Derive::SuperVisit,
     [](std::size_t n) {
       return kAttr + "enum E { A = " + repeat("| x | ", n) + "1 }";
     }},
};

TEST(DeepInput, AsDeepAsTheCompilerTakesEveryShapeExpands) {
  // Past the host's stack, so each expansion moves to a stack of its own.
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    WireInput input;
    Answer a = expand_text(shape.derive, shape.source(20000), input);
    EXPECT_TRUE(expanded(a)) << a.text.substr(0, 200) << error_message(a);
  }
}

TEST(DeepInput, PastTheNestingLimitEveryShapeStops) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    WireInput input;
    Answer a = expand_text(shape.derive, shape.source(kMaxNesting + 1), input);
    EXPECT_EQ(a.status, 1u);
    EXPECT_EQ(a.text, kNestingStop);
  }
}

TEST(DeepInput, AMillionLevelsStopWithoutAStackAsDeep) {
  for (std::size_t i : {0, 4, 6}) {
    const Shape& shape = kShapes[i];
    SCOPED_TRACE(shape.name);
    WireInput input;
    Answer a = expand_text(shape.derive, shape.source(kDeep), input);
    EXPECT_EQ(a.status, 1u);
    EXPECT_EQ(a.text, kNestingStop);
  }
}

TEST(DeepInput, JustBelowTheLimitExpands) {
  // Each type level is one parse level; the field itself is the first.
  WireInput input;
  Answer a =
      expand_text(Derive::Fold, kShapes[0].source(kMaxNesting - 1), input);
  EXPECT_TRUE(expanded(a)) << a.text.substr(0, 200) << error_message(a);
}

TEST(DeepInput, AnInternerNestedPastItsLimitStopsInEveryDerive) {
  // The compiler parses the attribute's argument only once the derives have
  // written it as a type, and overflows on types nested some thousands deep.
  const std::string stop_message = "has_interner argument nested deeper than " +
                                   std::to_string(kMaxInternerNesting) +
                                   " levels is not supported";
  auto source = [](std::string_view open, std::string_view close,
                   std::size_t n) {
    return "# [ has_interner ( " + repeat(open, n) + "X " + repeat(close, n) +
           ") ] struct S ;";
  };
  struct Case {
    const char* name;
    std::string_view open, close;
  };
  const Case cases[] = {
      {"generic arguments", "Vec < ", "> "},
      {"tuples", "( ", ", ) "},
      {"references", "& ", ""},
      {"blocks", "{ ", "} "},
      {"no type at all", "( - ", ") "},
  };
  for (const Case& c : cases) {
    for (Derive derive : kDerives) {
      SCOPED_TRACE(std::string(c.name) + ", " +
                   std::string(derive_name(derive)));
      WireInput input;
      Answer a = expand_text(
          derive, source(c.open, c.close, kMaxInternerNesting + 1), input);
      EXPECT_EQ(a.status, 1u);
      EXPECT_EQ(a.text, stop_message);
      a = expand_text(derive, source(c.open, c.close, kMaxInternerNesting - 2),
                      input);
      EXPECT_NE(a.text, stop_message);
    }
  }
}

TEST(DeepInput, GroupsThatAreNeverParsedDoNotCount) {
  // Attributes are stepped over as whole groups, and so are the groups of
  // expressions, so no depth limit applies to them, and nothing in them is
  // emitted.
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
    EXPECT_TRUE(expanded(a)) << a.text.substr(0, 200) << error_message(a);
    EXPECT_LT(a.words.size() / kOutputRecordWords, 1000u);
  }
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
