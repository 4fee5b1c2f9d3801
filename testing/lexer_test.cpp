/*
 * Pins down the lexer from outside. Sources are lexed and printed back to show where tokens split
 * and which marks are joint, then spacing, span ids and group lengths are checked on the tokens
 * themselves, and finally malformed sources must be refused with a message.
 */
#include "testing/lexer.h"

#include "testing/test_support.h"
#include "tokens/printer.h"

namespace tolvar {
namespace {

struct RoundTrip {
  const char* source;
  const char* printed;
};

TEST(Lexer, PrintsBackWithOneBlankBetweenTokens) {
  // Two marks printed without a blank between them are a joint pair, so `& 'a` shows that the `&`
  // is alone.
  const RoundTrip cases[] = {
      {"a::b", "a :: b"},
      {"x => y -> z", "x => y -> z"},
      {"Vec<Vec<T>>", "Vec < Vec < T >>"},
      {"a >>= b", "a >>= b"},
      {"&'a T", "& 'a T"},
      {"'a'", "'a'"},
      {"'\\n' '\\u{1F600}'", "'\\n' '\\u{1F600}'"},
      {"b'x' b\"bytes\" br#\"raw\"# c\"c\" cr\"r\"",
       "b'x' b\"bytes\" br#\"raw\"# c\"c\" cr\"r\""},
      {"\"q\\\"uote\" r#\"a \"b\" c\"#", "\"q\\\"uote\" r#\"a \"b\" c\"#"},
      {"1u32 1.5e-3f64 0x1F_u8 0b1010 1_000",
       "1u32 1.5e-3f64 0x1F_u8 0b1010 1_000"},
      {"1..2", "1 .. 2"},
      {"x.0.1", "x . 0.1"},
      {"x.0. 1 2.max(1) 3.", "x . 0. 1 2 . max ( 1 ) 3."},
      {"r#type r#Foo _ __x", "r#type r#Foo _ __x"},
      {"Größe Тип 名前", "Größe Тип 名前"},
      {"f(a, [b; 2], {c})", "f ( a , [ b ; 2 ] , { c } )"},
      {"( ) [ ] { }", "( ) [ ] { }"},
      {"«pub» «»", "« pub » « »"},
      {"a // line\n/* block /* nested */ */ b", "a b"},
      {"#[doc = \"x\"]", "# [ doc = \"x\" ]"},
      {"a =// comment\nb", "a = b"},
      {"$NAME", "$ NAME"},
  };
  for (const RoundTrip& c : cases) {
    EXPECT_EQ(to_text(lexed(c.source)), c.printed) << c.source;
  }
}

TEST(Lexer, LifetimeIsJointQuoteThenIdentifier) {
  TokenStream t = lexed("'abc");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_TRUE(is_punct(t[0], '\''));
  EXPECT_EQ(t[0].spacing, Spacing::Joint);
  EXPECT_TRUE(is_ident(t[1], "abc"));
}

TEST(Lexer, SpansAreTokenIndicesAndGroupsKnowTheirClose) {
  TokenStream t = lexed("a (b [c]) d");
  ASSERT_EQ(t.size(), 8u);
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].span, i);
  EXPECT_EQ(t[1].kind, TokenKind::Open);
  // The Close of the outer group is token 6 and its Open token 1; for the inner group 5 and 3 give
  // the 2 below.
  EXPECT_EQ(t[1].skip, 5u);
  EXPECT_EQ(t[3].skip, 2u);
  // One past the Close at 6.
  EXPECT_EQ(tree_end(t.data(), 1), 7u);
}

TEST(Lexer, RefusesWhatIsNoTokenStream) {
  // `r#"open"` lacks the closing hash, and a lone quote runs to the end of the source as an
  // unterminated literal.
  const char* bad[] = {"(]",         "(",  ")",  "\"open", "/* open",
                       "r#\"open\"", "«a", "a»", "\\",     "'"};
  for (const char* source : bad) {
    TokenStream out;
    std::string error;
    EXPECT_FALSE(lex(source, out, error)) << source;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tolvar
