#include "testing/layout.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_support.h"
#include "tokens/printer.h"

namespace tolvar {
namespace {

struct Case {
  const char* source;
  const char* laid_out;
};

const Case kCases[] = {
    // Brace groups indent; an empty one stays on its line.
    {"const X : ( ) = { impl A for B { fn f ( ) { } } } ;",
     "const X : ( ) = {\n"
     "  impl A for B {\n"
     "    fn f ( ) { }\n"
     "  }\n"
     "} ;"},
    // Attributes end their line.
    {"# [ a ( b ) ] # ! [ c ] struct S ;",
     "# [ a ( b ) ]\n"
     "# ! [ c ]\n"
     "struct S ;"},
    // A where-clause: one predicate a line, the block on a line of its own.
    {"impl < T , U > A for B < T > where T : C , U : D < E , F > , { x ; }",
     "impl < T , U > A for B < T >\n"
     "where\n"
     "  T : C ,\n"
     "  U : D < E , F > ,\n"
     "{\n"
     "  x ;\n"
     "}"},
    // `>>` closes two lists and `->` none, so the where-clause is found.
    {"fn f < 'i , Z : A < B >> ( ) -> C < D > where D : E { }",
     "fn f < 'i , Z : A < B >> ( ) -> C < D >\n"
     "where\n"
     "  D : E\n"
     "{ }"},
    // Entries of a brace group go one a line, commas in other groups do not.
    {"S { a : f ( x , y ) , b : T < U , V > , }",
     "S {\n"
     "  a : f ( x , y ) ,\n"
     "  b : T < U , V > ,\n"
     "}"},
    // A `}` ends its line unless punctuation follows it.
    {"match x { A => { } B => { y } } ;",
     "match x {\n"
     "  A => { }\n"
     "  B => {\n"
     "    y\n"
     "  }\n"
     "} ;"},
    // No line breaks inside a joint run of punctuation.
    {"{ a ;; b }",
     "{\n"
     "  a ;;\n"
     "  b\n"
     "}"},
    // Undelimited groups and parentheses lay nothing out over lines.
    {"( a ; b ) \xC2\xAB c ; d \xC2\xBB", "( a ; b ) \xC2\xAB c ; d \xC2\xBB"},
};

TEST(Layout, BreaksLinesByTheShapeOfTheTokens) {
  for (const Case& c : kCases) {
    EXPECT_EQ(laid_out(lexed(c.source)), c.laid_out) << c.source;
  }
}

// Every line break with the indentation after it made one blank again.
std::string on_one_line(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      out += text[i];
      continue;
    }
    out += ' ';
    while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
  }
  return out;
}

TEST(Layout, ChangesNothingButBlanks) {
  // On one line again, the text is to_text's: the tokens, their spacing and
  // jointness as they are.
  for (const Case& c : kCases) {
    TokenStream tokens = lexed(c.source);
    EXPECT_EQ(on_one_line(laid_out(tokens)), to_text(tokens)) << c.source;
    EXPECT_EQ(on_one_line(laid_out_with_spans(tokens)),
              to_text_with_spans(tokens))
        << c.source;
  }
}

TEST(Layout, MarksSpansLikeThePrinter) {
  EXPECT_EQ(laid_out_with_spans(lexed("S { a ; }")), "S@0 {@1\n  a@2 ;@3\n}");
}

}  // namespace
}  // namespace tolvar
