/*
 * Checks the definition parser by turning Rust source into tokens with `lexed` and running
 * parse_derive_input on them. Accepted sources must yield no error, while refused ones must yield
 * an exact message at exact tokens. Further tests drive the parse into its nesting and stack
 * limits and look into the tree built from one enum. In the sources, `«` and `»` stand for the
 * undelimited groups that macro substitution leaves. Spans are used as indexes into the lexed
 * stream, which is how an error is traced back to its text.
 */
#include "syntax/parser.h"

#include <fstream>
#include <string>

#include "testing/test_support.h"
#include "tokens/printer.h"

namespace tolvar {
namespace {

// An empty string means the parse succeeded. Comparing with "" rather than testing a flag makes a
// failed check print the parser's own message.
std::string parse_failure(std::string_view source) {
  DeriveInput input;
  std::optional<ParseError> error = parse_derive_input(lexed(source), input);
  return error ? error->message : "";
}

// Definitions the compiler accepts; the parser must accept every one.
TEST(Parser, AcceptsEveryKindOfDefinition) {
  // Each entry is one complete definition, often with several related forms packed into its fields
  // or variants. Adjacent literals without a comma between them join into one entry, so a missing
  // comma would merge two definitions.
  const char* accepted[] = {
      // shapes
      "struct S;",
      "struct S {}",
      "struct S();",
      "struct S(u8,);",
      "struct S(pub u8, pub(crate) u16, pub (crate::A), pub(in crate::m) u8);",
      "struct S<T>(T) where T: Copy;",
      "struct S<T> where T: Copy;",
      "struct S<T> where T: Copy { x: T }",
      "enum E {}",
      "enum E { A, B(u8), C { x: u8 }, D = 3, E() , F {}, }",
      "enum E<T> where T: Clone { A(T) }",
      "union U { a: u8, b: u16 }",
      "union U<T: Copy> where T: Clone { a: T }",
      "#[a] #[b::c(d)] #[doc = \"x\"] #[e{f}] #[g[h]] pub struct S;",
      "#[has_interner(Foo<'a, T>)] pub(crate) struct S { #[f] pub x: u8 }",
      "enum E { #[a] A, #[b] B { #[c] x: u8 }, pub C }",
      "struct r#S { r#type: u8, r#fn: u8 }",
      "struct Größe { длина: u8 }",
      // generics
      "struct S<'a, 'b: 'a + 'static, T: 'a + Clone, const N: usize>;",
      "struct S<'a, const N: usize, T, const M: bool, U>;",
      "struct S<T = u8, const N: usize = 3, const M: i8 = -1, const K: usize = "
      "{ 1 + 2 }, const J: usize = N>;",
      "struct S<#[a] 'a, #[b] T, #[c] const N: usize>;",
      "struct S<T:>;",
      "struct S<T: ?Sized>;",
      "struct S<T: ?Sized + for<'a> Tr<'a> + (Send) + (?Sized) + "
      "::std::fmt::Debug + 'static +>;",
      "struct S<T: Tr<'a, X, Assoc = u8, Other: Clone + 'a>>;",
      "struct S<T: Tr<Assoc<'a> = u8, Gat<T>: Send>>;",
      "struct S<T: Fn(u8, &str) -> Vec<u8> + Send>;",
      "struct S<T: A<B<C>>>;",
      "struct S<T=Vec<Vec<u8>>>;",
      "struct S<T: Tr<X>= u8>;",
      "struct S<T: Tr<A<B>>= C>;",
      "struct S<T: ~const Tr + const Tr2 + async Fn()>;",
      "struct S<T> where for<'a> F: Fn(&'a u8), 'a: 'b + 'c, Vec<T>: Clone, "
      "T:, { x: T }",
      "struct S<T> where <T as Tr>::A: Copy, [T; 2]: Copy, (T, u8): Copy, { x: "
      "T }",
      "struct S<> { x: u8 }",
      // types
      "struct S { a: Vec<u8>, b: ::std::vec::Vec<u8>, c: <T as Tr>::Assoc, d: "
      "<T>::X }",
      "struct S { a: <Vec<T> as IntoIterator>::Item, b: <T as Tr<'a, "
      "U>>::A<'b, V> }",
      "struct S { a: &'a mut T, b: &&T, c: *const u8, d: *mut *const u8 }",
      "struct S { a: [u8; 4], b: [u8], c: [[u8; N]; M * 2], d: [u8; "
      "size_of::<u16, u32>()] }",
      "struct S { a: (A, B), b: (), c: (A,), d: (A), e: ((A, B), C) }",
      "struct S { a: fn(u8) -> u8, b: for<'a> fn(&'a u8), c: unsafe extern "
      "\"C\" fn(x: u8, ...), d: extern fn(), e: fn(_: u8, #[a] y: u8) -> ! }",
      "struct S { a: dyn A + B + 'a, b: Box<dyn Fn(u8) -> u8 + Send + "
      "'static>, c: impl A + B, d: &(dyn A + Send), e: Box<dyn for<'a> Tr<'a>> "
      "}",
      "struct S { a: !, b: _, c: Self, d: crate::A, e: super::B, f: self::C }",
      "struct S { a: m!(x), b: a::m![y], c: m!{z} }",
      "struct S { a: Vec::<u8>, b: Box<dyn ?Sized + Send>, c: Box<A + Send>, "
      "d: impl use<'a, T> + Sized }",
      "struct S { a: Foo<{ N }, 3, -1, 'a, 'static, \"s\", true> }",
      // expressions
      "enum E { A = 1, B = 1 + 2 * 3, C = f::<u8, u16>(), D = x as Vec<u8, A>, "
      "E = |a, b| a }",
      "enum E { A = { 1 }, B = if true { 1 } else { 2 }, C = match x { _ => 1 "
      "}, D = -1, E = !0 }",
      "enum E { A = 'a' as isize, B = S { x: 1 }.x, C = [1, 2][0], D = (1, "
      "2).0, E = || 1 }",
      "enum E { A = a::b::<c>::d(e, f), B = x.method::<u8, u16>(1, 2), C = 1 "
      "<< 2 >> 1 }",
      "enum E { A = <Vec<u8, A> as Tr<B, C>>::X, B = <T>::f::<u8, u16>(1) + 1, "
      "C = 1 < 2, D = a << b, E = a || b, F = a | b }",
      "enum E { A = 'a: { break 'a 1 }, B = async move || 1 as u8, "
      "C = |x: Vec<u8, A>| -> u8 { 0 } }",
      // what macro_rules! substitution leaves: undelimited groups
      "«struct S;»",
      "«» «#[a]» «pub» struct S;",
      "struct S { x: «Vec<u8>», y: &«dyn A + B», w: Vec<«u8»> }",
      "struct S<T: «Clone» + «a::Tr»> where «T»: «Copy» { x: «T» }",
      "struct S<const N: usize = «3»> { x: [u8; «N + 1»] }",
      "#[«has_interner(X)»] struct S;",
      "enum E { A = «1 + 2», B = «x», «C» }",
      "struct S { x: ««u8»» }",
      "enum E { V = move |«X» ( _ ), «Y» { a }| 1 }",
  };
  // EXPECT lets the loop go on after a failure, so one run shows each source that is refused.
  for (const char* source : accepted) {
    EXPECT_EQ(parse_failure(source), "") << source;
  }
}

// What the compiler was found to take, kept as data that the grammar run
// against the compiler checks as well.
TEST(Parser, AcceptsWhatTheCompilerWasFoundToTake) {
  std::ifstream file(std::string(TOLVAR_TESTDATA) + "/accepted.txt");
  // Has to stop the test: with no open file the loop below would read no lines and the test would
  // pass having checked nothing.
  ASSERT_TRUE(file) << "testdata/accepted.txt";
  std::string line;
  while (std::getline(file, line)) {
    // The rfind call with position 0 matches only at the start of the line, so a `//` further
    // along does not hide a definition.
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    if (line.find("DERIVES") != std::string::npos) continue;  // in a macro
    EXPECT_EQ(parse_failure(line), "") << line;
  }
}

// `at` holds the first and the last token of the span with a space between. A one-token error
// repeats its token, as in "x x", and a lifetime gives "' a" because its quote and name are
// separate tokens. It is empty when the error has no token to point at.
struct Refusal {
  const char* source;
  const char* message;
  const char* at;  // the text of the tokens the error spans, start and end
};

TEST(Parser, RefusesWithAMessageAtTheRightSpan) {
  // The span shows which token the parser stopped on. In `struct S<T: >> { }` the bound list is
  // empty and the first `>` closes the generics, so the error is at the second `>`, written "> >".
  // Where input runs out inside a brace or parenthesis, the closing delimiter is reported.
  const Refusal cases[] = {
      {"struct S<T, 'a>;",
       "lifetime parameters must be declared before type and const parameters",
       "' a"},
      {"struct S<const N: usize, 'a>;",
       "lifetime parameters must be declared before type and const parameters",
       "' a"},
      {"struct S; x", "unexpected token", "x x"},
      {"struct S { x: u8 y: u8 }", "unexpected token", "y y"},
      {"struct S; «x»", "unexpected token", "x x"},
      {"struct S(u8) u8;", "expected `;`", "u8 u8"},
      {"fn f() {}", "expected `struct`, `enum` or `union`", "fn fn"},
      {"struct", "unexpected end of input, expected identifier", ""},
      {"struct fn;", "expected identifier, found keyword `fn`", "fn fn"},
      {"struct S<T: >> { }", "expected `where`, `{`, `(` or `;`", "> >"},
      {"enum E { A(u8) B }", "unexpected token", "B B"},
      {"struct S { x: }", "unexpected end of input, expected type", "} }"},
      // inside undelimited groups, an error at their end is at the end of
      // the range they stand in
      {"struct S { x: «««&»»» }", "unexpected end of input, expected type",
       "} }"},
      {"struct S { x: ««Vec<u8»» }",
       "unexpected end of input, expected `,` or `>`", "} }"},
      {"struct S(««fn() -> »»);", "unexpected end of input, expected type",
       ") )"},
      {"struct S { x: ««u8»» y }", "unexpected token", "y y"},
      {"struct S(«««A + »»» B);", "unexpected token", "B B"},
      {"struct S<T: ««Tr<»»> { }", "expected `,` or `>`", "{ {"},
  };
  for (const Refusal& c : cases) {
    // Kept in a variable because the spans of the error index into it further down.
    TokenStream tokens = lexed(c.source);
    DeriveInput input;
    std::optional<ParseError> error = parse_derive_input(tokens, input);
    // Must be an ASSERT, since the lines below dereference the error.
    ASSERT_TRUE(error) << c.source;
    EXPECT_EQ(error->message, c.message) << c.source;
    // Turns a span into the text of its single token. kCallSite is no index into the stream, so it
    // is answered before `tokens[s]` is reached.
    auto text = [&](SpanId s) {
      return s == kCallSite ? std::string()
                            : to_text(&tokens[s], &tokens[s] + 1);
    };
    std::string at = error->start == kCallSite
                         ? ""
                         : text(error->start) + " " + text(error->end);
    EXPECT_EQ(at, c.at) << c.source;
  }
}

// What a parse reports once past a limit: the nesting limit it was given, or
// the stack floor, so that the caller can run it again on a deeper stack.
TEST(Parser, NestingPastALimitEndsTheParseWithThatLimit) {
  // A depth of 1 gives `struct S { x: Vec<(u8)> }`, and each further level wraps the `u8` in one
  // more pair.
  auto nested = [](int depth) {
    // Each level nests two types, `Vec<…>` and `( … )`.
    std::string source = "struct S { x: ";
    for (int i = 0; i < depth; ++i) source += "Vec<(";
    source += "u8";
    for (int i = 0; i < depth; ++i) source += ")>";
    return source + " }";
  };
  const int max_depth = 64;
  // Each level counts for two types and the innermost `u8` for one. With a limit of 64 this gives
  // 31 levels, or 63 types, which fit; 32 levels make 65 and do not. The last depth, 256, is far
  // past the limit.
  const int fits = (max_depth - 1) / 2;
  for (int depth : {fits, fits + 1, max_depth * 4}) {
    std::string source = nested(depth);
    DeriveInput input;
    // A floor of 0 keeps the stack limit out of this part, as no address lies below it.
    std::optional<ParseError> error =
        parse_derive_input(lexed(source), input, ParseLimits{max_depth, 0});
    if (depth <= fits) {
      // The message is streamed only when the check fails, which is when there is an error to
      // dereference.
      EXPECT_FALSE(error) << depth << ": " << error->message;
    } else {
      ASSERT_TRUE(error) << depth;
      EXPECT_EQ(error->limit, ParseError::Limit::Nesting);
      EXPECT_EQ(error->message,
                "nesting deeper than 64 levels is not supported");
    }
  }
  // A floor just below where the parse starts lets a shallow definition
  // through and stops a deep one, whatever the nesting limit.
  const std::uintptr_t floor = stack_position() - 64 * 1024;
  for (int depth : {1, 10000}) {
    std::string source = nested(depth);
    DeriveInput input;
    std::optional<ParseError> error = parse_derive_input(
        lexed(source), input, ParseLimits{kMaxNesting, floor});
    if (depth == 1) {
      EXPECT_FALSE(error);
    } else {
      ASSERT_TRUE(error);
      // The kind matters as well as the failure: a caller must be able to tell a lack of stack,
      // which a deeper stack can cure, from nesting past the limit.
      EXPECT_EQ(error->limit, ParseError::Limit::Stack);
    }
  }
}

// One enum that has an attribute, generics, a where clause and a variant of each field kind, so
// that each part of the tree has something to show.
TEST(Parser, ReadsTheDefinitionItHolds) {
  TokenStream tokens = lexed(
      "#[a] pub enum E<'a, T: Tr + 'a> where T: Copy { A(u8, u16), B { x: T }, "
      "C = 4 }");
  DeriveInput input;
  ASSERT_FALSE(parse_derive_input(tokens, input));
  EXPECT_EQ(input.kind, DeriveInput::Kind::Enum);
  EXPECT_EQ(input.ident.text, "E");
  ASSERT_EQ(input.attrs.size(), 1u);
  // Token 0 is the `#` of `#[a]`, so the definition's span starts at its attributes and not at
  // `pub`.
  EXPECT_EQ(input.first_span, 0u);
  // Walks back from the last token to the Open whose tree ends where the stream ends. The inner `{
  // x: T }` is passed over because its tree ends earlier. The source has to end in a group for the
  // walk to stop.
  std::size_t body = tokens.size() - 1;
  while (tokens[body].kind != TokenKind::Open ||
         tree_end(tokens.data(), body) != tokens.size())
    --body;
  // The definition ends at the span of its body's Open, which stands for the whole group.
  EXPECT_EQ(input.last_span, body);
  ASSERT_EQ(input.generics.params.size(), 2u);
  // The two bounds of `T` are `Tr` and `'a`: a lifetime counts as a bound like a trait.
  EXPECT_EQ(input.generics.params[1].bounds.size(), 2u);
  ASSERT_TRUE(input.generics.where_clause);
  EXPECT_EQ(input.generics.where_clause->predicates.size(), 1u);
  // An ASSERT, because the checks below index into the variants.
  ASSERT_EQ(input.variants.size(), 3u);
  EXPECT_EQ(input.variants[0].fields.kind, FieldsKind::Unnamed);
  EXPECT_EQ(input.variants[0].fields.fields.size(), 2u);
  EXPECT_EQ(input.variants[1].fields.kind, FieldsKind::Named);
  EXPECT_EQ(input.variants[1].fields.fields[0].ident->text, "x");
  EXPECT_EQ(input.variants[2].fields.kind, FieldsKind::Unit);
  // The `4` of `C = 4` is kept as pieces.
  EXPECT_FALSE(input.variants[2].discriminant.pieces.empty());
}

}  // namespace
}  // namespace tolvar
