#include "syntax/print_syntax.h"

#include "syntax/parser.h"
#include "testing/test_support.h"
#include "tokens/printer.h"

namespace tolvar {
namespace {

std::string reprinted_type(std::string_view source) {
  TokenStream tokens = lexed(source);
  Type ty;
  std::optional<ParseError> error = parse_type(tokens, ty);
  if (error) return "error: " + error->message;
  TokenStream out;
  print_tokens(out, ty);
  return to_text(out);
}

struct Case {
  const char* source;
  const char* printed;
};

TEST(ArgumentListRule, SortsArgumentsIntoTheirGroups) {
  const Case cases[] = {
      // written in group order: printed as written
      {"HashMap < 'a , K , V >", "HashMap < 'a , K , V >"},
      {"Tr < 'a , X , Item = u8 , C : Copy , >",
       "Tr < 'a , X , Item = u8 , C : Copy , >"},
      {"Vec < >", "Vec < >"},
      // out of order: sorted, a comma inserted only where one is missing
      {"Vec < T , 'a >", "Vec < 'a , T , >"},
      {"Tr < Item = u8 , 'a , X >", "Tr < 'a , X , Item = u8 , >"},
      {"Tr < C : Copy + 'b , 3 , 'a , >", "Tr < 'a , 3 , C : Copy + 'b , >"},
      // inside every kind of type
      {"& 'x Vec < T , 'a >", "& 'x Vec < 'a , T , >"},
      {"( A < T , 'a > , [ B < U , 'b > ; 3 ] )",
       "( A < 'a , T , > , [ B < 'b , U , > ; 3 ] )"},
      {"< A < T , 'a > as Tr < U , 'b > > :: X < V , 'c >",
       "< A < 'a , T , > as Tr < 'b , U , > > :: X < 'c , V , >"},
      {"dyn Fn ( A < T , 'a > ) -> B < U , 'b > + Send",
       "dyn Fn ( A < 'a , T , > ) -> B < 'b , U , > + Send"},
      {"Vec :: < T , 'a >", "Vec :: < 'a , T , >"},
      {"a :: b < T , 'a > :: c", "a :: b < 'a , T , > :: c"},
      // a substituted type keeps its group
      {"& « dyn A + B »", "& « dyn A + B »"},
      {"Vec < « T » >", "Vec < « T » >"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reprinted_type(c.source), c.printed) << c.source;
}

TEST(ArgumentListRule, TellsBindingsAndConstraintsFromTypes) {
  // Only a lone name, with or without arguments of its own (turbofish
  // ones too), followed by `=` or `:` is a binding or constraint; both sort
  // after the types.
  const Case cases[] = {
      {"Tr < Item < 'a > = u8 , X >", "Tr < X , Item < 'a > = u8 , >"},
      {"Tr < C < 'b , T > : Copy , X >", "Tr < X , C < 'b , T > : Copy , >"},
      {"Tr < A < B < C = u8 , D > > , 'a >",
       "Tr < 'a , A < B < D , C = u8 , > > , >"},
      {"Tr < a :: Item , 'a >", "Tr < 'a , a :: Item , >"},
      {"Tr < Vec < T > , 'a >", "Tr < 'a , Vec < T > , >"},
      {"Tr < Fn ( A ) -> B , 'a >", "Tr < 'a , Fn ( A ) -> B , >"},
      {"Tr < Item = A < T = u8 > , X >", "Tr < X , Item = A < T = u8 > , >"},
      {"Tr < Self = u8 >", "error: expected `,` or `>`"},
      {"Tr < a :: Item = u8 >", "error: expected `,` or `>`"},
      {"Tr < Item :: < u8 > = u8 , X >", "Tr < X , Item :: < u8 > = u8 , >"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reprinted_type(c.source), c.printed) << c.source;
}

TEST(ArgumentListRule, KeepsEveryTokensSpan) {
  TokenStream tokens = lexed("Vec < T , 'a >");
  Type ty;
  ASSERT_FALSE(parse_type(tokens, ty));
  TokenStream out;
  print_tokens(out, ty);
  // The `,` after `'a` is new and so carries the call site.
  EXPECT_EQ(to_text_with_spans(out), "Vec@0 <@1 '@4a@5 , T@2 ,@3 >@6");
}

TEST(PrintBack, BoundsAndPredicatesAsWritten) {
  const Case predicates[] = {
      {"T : Clone + 'a + ?Sized", "T : Clone + 'a + ? Sized"},
      {"for < 'a > F : Fn ( & 'a u8 )", "for < 'a > F : Fn ( & 'a u8 )"},
      {"'a : 'b + 'c", "'a : 'b + 'c"},
      {"T : ( Tr < X , 'a > ) + for < 'b > Tr2 < 'b >",
       "T : ( Tr < 'a , X , > ) + for < 'b > Tr2 < 'b >"},
      {"Vec < T > :", "Vec < T > :"},
  };
  for (const Case& c : predicates) {
    TokenStream tokens = lexed(c.source);
    WherePredicate pred;
    std::optional<ParseError> error = parse_where_predicate(tokens, pred);
    ASSERT_FALSE(error) << c.source << ": " << error->message;
    TokenStream out;
    print_where_predicate(out, pred);
    EXPECT_EQ(to_text(out), c.printed);
  }
}

TEST(PrintBack, PrintedGroupsAreWellFormed) {
  // Inserted commas lengthen a group; its Open must still reach its Close.
  TokenStream tokens = lexed("( Vec < T , 'a > , )");
  Type ty;
  ASSERT_FALSE(parse_type(tokens, ty));
  TokenStream out;
  print_tokens(out, ty);
  EXPECT_EQ(tree_end(out.data(), 0), out.size());
}

}  // namespace
}  // namespace tolvar
