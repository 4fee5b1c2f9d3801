/*
 * Checks how templates and placeholder arguments become a token stream. Templates are lexed by
 * make_template, mostly in constexpr variables, and quote then writes them out, putting argument
 * tokens where the placeholders stand. The results are compared as printed text and, where text
 * hides a difference, through spans, spacing marks and group distances.
 */
#include "tokens/quote.h"

#include "testing/test_support.h"
#include "tokens/printer.h"
#include "tokens/stop.h"
#include "tokens/token_stream.h"

namespace tolvar {
namespace {

TEST(Quote, WritesTemplateTokensAtTheCallSite) {
  constexpr auto kTemplate =
      make_template("fn f < 'i > ( ) -> :: a :: B >> { x => y ; }");
  TokenStream t = quote(kTemplate);
  EXPECT_EQ(to_text(t), "fn f < 'i > ( ) -> :: a :: B >> { x => y ; }");
  for (const Token& token : t) EXPECT_EQ(token.span, kCallSite);
}

TEST(Quote, PlaceholdersKeepTheirTokensAndSpans) {
  TokenStream input = lexed("Foo < T >");
  constexpr auto kTemplate = make_template("impl $TY for $NAME { }");
  TokenStream t = quote(kTemplate, {arg("TY", input), arg("NAME", input[0])});
  // The lexed input numbers its tokens 0 to 3, so tokens from an argument print with `@` and that
  // number, while template tokens print bare.
  EXPECT_EQ(to_text_with_spans(t), "impl Foo@0 <@1 T@2 >@3 for Foo@0 { }");
}

TEST(Quote, JointMarksMatchTheTemplateSpelling) {
  // `> >` stays two marks standing alone; `>>` is one joint pair.
  constexpr auto kTemplate = make_template("> > >>");
  TokenStream t = quote(kTemplate);
  // A shorter stream must end the test here, because the lines below index up to t[3].
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].spacing, Spacing::Alone);
  EXPECT_EQ(t[1].spacing, Spacing::Alone);
  EXPECT_EQ(t[2].spacing, Spacing::Joint);
  EXPECT_EQ(t[3].spacing, Spacing::Alone);
}

TEST(Quote, GroupsAroundInterpolatedGroupsStayBalanced) {
  TokenStream inner = lexed("( a , b )");
  constexpr auto kTemplate = make_template("{ $X [ $X ] }");
  TokenStream t = quote(kTemplate, {arg("X", inner)});
  EXPECT_EQ(to_text(t), "{ ( a , b ) [ ( a , b ) ] }");
  EXPECT_EQ(tree_end(t.data(), 0), t.size());
  // The `[` sits at index 6 and its `]` at 12, so skip is 6 and the tree ends at 6 + 6 + 1 = 13.
  EXPECT_EQ(tree_end(t.data(), 6), 13u);
}

// Lexed at compile time, a broken template fails the build; lexed at run
// time, as here, it stops rather than misbuilds.
TEST(Quote, BrokenTemplatesStopRatherThanMisbuild) {
  EXPECT_THROW(make_template("( a"), Stop);
  EXPECT_THROW(make_template("a )"), Stop);
  EXPECT_THROW(make_template("( a ]"), Stop);
  EXPECT_THROW(make_template("\"literal\""), Stop);
  EXPECT_THROW(make_template("$"), Stop);
  EXPECT_THROW(make_template("(((((((((((((((((((((((((((((((((a)))))))))))))))"
                             "))))))))))))))))))"),
               Stop);
  EXPECT_THROW(quote(make_template("$MISSING")), Stop);
  EXPECT_THROW(quote(make_template("$X $MISSING"), {arg("X", make_ident("x"))}),
               Stop);
}

}  // namespace
}  // namespace tolvar
