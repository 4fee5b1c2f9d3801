/*
 * Checks templates by printing the result back as text, with spans where they matter, and by
 * looking at spacing and group extents directly.
 */
#include "quote.h"

#include "printer.h"
#include "stop.h"
#include "test_support.h"

namespace tolvar {
namespace {

TEST(Quote, WritesTemplateTokensAtTheCallSite) {
  TokenStream t = quote("fn f < 'i > ( ) -> :: a :: B >> { x => y ; }");
  EXPECT_EQ(to_text(t), "fn f < 'i > ( ) -> :: a :: B >> { x => y ; }");
  for (const Token& token : t) EXPECT_EQ(token.span, kCallSite);
}

TEST(Quote, PlaceholdersKeepTheirTokensAndSpans) {
  TokenStream input = lexed("Foo < T >");
  TokenStream t = quote("impl $TY for $NAME { }",
                        {arg("TY", input), arg("NAME", input[0])});
  // Tokens from the template print without a span, while interpolated ones show their index in the
  // lexed input.
  EXPECT_EQ(to_text_with_spans(t), "impl Foo@0 <@1 T@2 >@3 for Foo@0 { }");
}

TEST(Quote, JointMarksMatchTheTemplateSpelling) {
  // `> >` stays two marks standing alone; `>>` is one joint pair.
  TokenStream t = quote("> > >>");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].spacing, Spacing::Alone);
  EXPECT_EQ(t[1].spacing, Spacing::Alone);
  EXPECT_EQ(t[2].spacing, Spacing::Joint);
  EXPECT_EQ(t[3].spacing, Spacing::Alone);
}

TEST(Quote, GroupsAroundInterpolatedGroupsStayBalanced) {
  TokenStream inner = lexed("( a , b )");
  TokenStream t = quote("{ $X [ $X ] }", {arg("X", inner)});
  EXPECT_EQ(to_text(t), "{ ( a , b ) [ ( a , b ) ] }");
  EXPECT_EQ(tree_end(t.data(), 0), t.size());
  // The bracket opens at 6 and closes at 12, so its tree ends at 13, where the outer closing brace
  // stands.
  EXPECT_EQ(tree_end(t.data(), 6), 13u);
}

TEST(Quote, BrokenTemplatesStopRatherThanMisbuild) {
  // In order: a group left open, a close without an opener, a placeholder with no argument, and a
  // character templates cannot hold.
  const char* bad[] = {"( a", "a )", "$MISSING", "\"literal\""};
  for (const char* tmpl : bad) {
    EXPECT_THROW(quote(tmpl), Stop) << tmpl;
  }
}

}  // namespace
}  // namespace tolvar
