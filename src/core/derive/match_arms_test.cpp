/*
 * Checks the text of generated arms and constructors, the pairing of two view copies, and the
 * structure views beneath them. The tests parse small Rust definitions through viewed(), and those
 * for arms run a writer with a callback and compare the printed tokens. Recorder supplies
 * callbacks that write a recognisable identifier and log the call, so that both the output and the
 * order of calls can be compared.
 */
#include "derive/match_arms.h"

#include <memory>
#include <string>
#include <vector>

#include "derive/variant_pairs.h"
#include "syntax/parser.h"
#include "testing/test_support.h"
#include "tokens/printer.h"
#include "tokens/token_stream.h"

namespace tolvar {
namespace {

// A parsed definition with its structure view, kept alive together.
struct Viewed {
  TokenStream tokens;
  DeriveInput input;
  Arena arena;
  StructureView view;
};

// The view points to `input` and `arena` inside the same object, so the object is made on the heap
// and only its owning pointer moves; moving the object itself would leave the view pointing at the
// old place.
std::unique_ptr<Viewed> viewed(std::string_view source) {
  auto v = std::make_unique<Viewed>();
  v->tokens = lexed(source);
  std::optional<ParseError> error = parse_derive_input(v->tokens, v->input);
  // ASSERT macros need a function returning void, so a parse failure is recorded here and the test
  // carries on.
  EXPECT_FALSE(error) << source;
  v->view = build_structure(v->input, v->arena);
  return v;
}

// Callbacks that write `F<binding number>` / `G<variant>` / `H<field index>`
// and record the order in which they ran.
struct Recorder {
  // Holds the names the callbacks write, so a Recorder has to live until the stream it wrote into
  // has been printed.
  Arena arena;
  std::vector<std::string> calls;
  auto binding() {
    // The callbacks capture `this` and must not outlive the Recorder.
    return [this](TokenStream& out, const Binding& b) {
      calls.push_back(std::string(b.ident.text));
      // The index counts within one variant, so `F0` can turn up once in each arm.
      append_ident(out, store_numbered(arena, "F", b.index));
    };
  }
  auto variant() {
    return [this](TokenStream& out, const VariantView& v) {
      calls.push_back(std::string(v.ident.text));
      append_ident(out, store(arena, "G" + std::string(v.ident.text)));
    };
  }
  auto field() {
    return [this](TokenStream& out, const Field&, std::size_t i) {
      calls.push_back(std::to_string(i));
      append_ident(out, store_numbered(arena, "H", i));
    };
  }
};

std::string pattern_of(const VariantView& v) {
  TokenStream out;
  write_variant_pattern(out, v);
  return to_text(out);
}

TEST(MatchArms, StructWithNamedFields) {
  auto v = viewed("struct Pair { left : u8 , right : u8 }");
  Recorder r;
  EXPECT_EQ(pattern_of(v->view.variants[0]),
            "Pair { left : ref __binding_0 , right : ref __binding_1 , }");
  EXPECT_EQ(to_text(each_binding_arm(v->view, r.binding())),
            "Pair { left : ref __binding_0 , right : ref __binding_1 , } => { "
            "{ F0 } { F1 } }");
  EXPECT_EQ(to_text(each_variant_arm(v->view, r.variant())),
            "Pair { left : ref __binding_0 , right : ref __binding_1 , } => { "
            "GPair }");
  TokenStream ctor;
  write_constructor(ctor, v->view.variants[0], r.field());
  EXPECT_EQ(to_text(ctor), "Pair { left : H0 , right : H1 , }");
  // One Recorder serves three writers in turn, so the log shows two bindings, then one variant,
  // then two field indices. The patterns add nothing to it, because their names come from the view
  // and not from these callbacks.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"__binding_0", "__binding_1",
                                               "Pair", "0", "1"}));
}

TEST(MatchArms, EnumWithTupleAndUnitVariants) {
  auto v = viewed("enum Shape { Rect ( u8 , u8 ) , Empty }");
  Recorder r;
  // `Empty` has no bindings but still gets an arm; without it the generated match would not cover
  // the enum.
  EXPECT_EQ(to_text(each_binding_arm(v->view, r.binding())),
            "Shape :: Rect ( ref __binding_0 , ref __binding_1 , ) => { { F0 } "
            "{ F1 } } "
            "Shape :: Empty => { }");
  EXPECT_EQ(
      to_text(each_variant_arm(v->view, r.variant())),
      "Shape :: Rect ( ref __binding_0 , ref __binding_1 , ) => { GRect } "
      "Shape :: Empty => { GEmpty }");
  std::string ctors;
  for (const VariantView& variant : v->view.variants) {
    TokenStream out;
    write_constructor(out, variant, r.field());
    ctors += to_text(out) + ";";
  }
  EXPECT_EQ(ctors, "Shape :: Rect ( H0 , H1 , );Shape :: Empty;");
  // No call for the unit variant's bindings or fields.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"__binding_0", "__binding_1",
                                               "Rect", "Empty", "0", "1"}));
}

TEST(MatchArms, ShapesWithoutBindings) {
  struct Case {
    const char* source;
    const char* binding_arms;
    const char* constructor;
  };
  // Empty braces and parentheses stay in the output, unlike a unit's. The discriminant, attribute,
  // visibility and generics of a definition are not carried into its patterns, while `r#type`
  // keeps its prefix, since a bare `type` is a keyword.
  const Case cases[] = {
      {"enum Never { }", "", ""},
      {"struct U ;", "U => { }", "U"},
      {"struct S { }", "S { } => { }", "S { }"},
      {"struct S ( ) ;", "S ( ) => { }", "S ( )"},
      {"struct S ( u8 ) ;", "S ( ref __binding_0 , ) => { { F0 } }",
       "S ( H0 , )"},
      {"enum E { A = 3 }", "E :: A => { }", "E :: A"},
      {"struct P < T > { # [ a ] pub r#type : T }",
       "P { r#type : ref __binding_0 , } => { { F0 } }", "P { r#type : H0 , }"},
  };
  for (const Case& c : cases) {
    auto v = viewed(c.source);
    Recorder r;
    EXPECT_EQ(to_text(each_binding_arm(v->view, r.binding())), c.binding_arms)
        << c.source;
    TokenStream ctor;
    // `Never` has no first variant to construct, so its stream stays empty and matches the empty
    // expected text.
    if (!v->view.variants.empty())
      write_constructor(ctor, v->view.variants[0], r.field());
    EXPECT_EQ(to_text(ctor), c.constructor) << c.source;
  }
}

TEST(MatchArms, ACallbackWritingNothingStillGetsItsGroup) {
  auto v = viewed("struct S ( u8 , u8 ) ;");
  // The braces come from the arm writer and not from the callback, so two fields give two empty
  // groups.
  TokenStream arms =
      each_binding_arm(v->view, [](TokenStream&, const Binding&) {});
  EXPECT_EQ(to_text(arms),
            "S ( ref __binding_0 , ref __binding_1 , ) => { { } { } }");
}

TEST(MatchArms, SpansComeFromTheInputOrTheCallSite) {
  // The number printed after `@` is the token's place in this source, counted from zero: `enum` 0,
  // `E` 1, `{` 2, `V` 3, `{` 4, `f` 5.
  auto v = viewed("enum E { V { f : u8 } }");
  TokenStream out;
  write_variant_pattern(out, v->view.variants[0]);
  // E, V and f keep their input spans; everything written is call-site.
  EXPECT_EQ(to_text_with_spans(out), "E@1 :: V@3 { f@5 : ref __binding_0 , }");
}

// Patterns in variant order, so a test can pick one by index and see which names a view holds at
// that moment.
std::vector<std::string> patterns(const StructureView& view) {
  std::vector<std::string> out;
  for (const VariantView& v : view.variants) out.push_back(pattern_of(v));
  return out;
}

TEST(VariantPairs, PairsEachVariantRenamingBothCopies) {
  auto v = viewed("enum E { A ( u8 , u8 ) , B { x : u8 , y : u8 } , C }");
  // Renaming works in place, so each side needs a copy: with a single view, the second renaming
  // would overwrite `a_N` by `b_N` before either pattern is written.
  StructureView first = copy_structure(v->view);
  StructureView second = copy_structure(v->view);
  std::vector<std::string> seen;
  TokenStream arms = each_variant_pair(
      first, second,
      [&](TokenStream& out, const VariantView& a, const VariantView& b) {
        // Later variants still carry their names while this pair is built.
        seen.push_back(pattern_of(a) + " | " + pattern_of(b) + " | " +
                       pattern_of(first.variants[1]));
        append_ident(out, store(v->arena, "BODY_" + std::string(a.ident.text)));
      });
  EXPECT_EQ(to_text(arms),
            "( E :: A ( ref a_0 , ref a_1 , ) , E :: A ( ref b_0 , ref b_1 , ) "
            ") => { BODY_A } "
            "( E :: B { x : ref a_0 , y : ref a_1 , } , E :: B { x : ref b_0 , "
            "y : ref b_1 , } ) => { BODY_B } "
            "( E :: C , E :: C ) => { BODY_C }");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0],
            "E :: A ( ref a_0 , ref a_1 , ) | E :: A ( ref b_0 , ref b_1 , ) | "
            "E :: B { x : ref __binding_0 , y : ref __binding_1 , }");
  // The caller's own view keeps its names.
  EXPECT_EQ(patterns(v->view)[0],
            "E :: A ( ref __binding_0 , ref __binding_1 , )");
  // The renaming is not undone after an arm is written, so the copy still shows `b_N` once the
  // call has returned.
  EXPECT_EQ(patterns(second)[1], "E :: B { x : ref b_0 , y : ref b_1 , }");
}

TEST(VariantPairs, ListsOfDifferentLengthsPairOnlyTheLeadingViews) {
  auto v = viewed("enum E { A ( u8 ) , B ( u8 ) }");
  StructureView first = copy_structure(v->view);
  StructureView second = copy_structure(v->view);
  // The lists now hold two variants and one, so only `A` is paired.
  second.variants.pop_back();
  int calls = 0;
  TokenStream arms = each_variant_pair(
      first, second,
      [&](TokenStream&, const VariantView&, const VariantView&) { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(to_text(arms),
            "( E :: A ( ref a_0 , ) , E :: A ( ref b_0 , ) ) => { }");
  // A variant without a partner is not renamed either; it keeps the names build_structure gave it.
  EXPECT_EQ(patterns(first)[1], "E :: B ( ref __binding_0 , )");
}

TEST(VariantPairs, NoVariantsNoArmsNoCalls) {
  auto v = viewed("enum E { }");
  StructureView first = copy_structure(v->view);
  StructureView second = copy_structure(v->view);
  int calls = 0;
  // With no pairs the stream has no tokens at all, not even an empty group.
  EXPECT_TRUE(each_variant_pair(first, second,
                                [&](TokenStream&, const VariantView&,
                                    const VariantView&) { ++calls; })
                  .empty());
  EXPECT_EQ(calls, 0);
}

TEST(Structure, ViewsAndBindingsFollowTheDefinition) {
  auto v = viewed("enum E { A ( u8 ) , B { x : u8 } , C }");
  ASSERT_EQ(v->view.variants.size(), 3u);
  for (const VariantView& variant : v->view.variants)
    EXPECT_EQ(variant.prefix->text, "E");
  EXPECT_EQ(v->view.variants[0].bindings.size(), 1u);
  EXPECT_EQ(v->view.variants[1].bindings.size(), 1u);
  EXPECT_TRUE(v->view.variants[2].bindings.empty());
  auto s = viewed("struct S { x : u8 , y : u8 }");
  // A struct's pattern is written without a path before it, and the missing prefix is what tells
  // the writer so.
  EXPECT_FALSE(s->view.variants[0].prefix);
  EXPECT_EQ(s->view.variants[0].bindings[1].ident.text, "__binding_1");
  // The binding leads back to its field in the definition, so the second one finds `y`.
  EXPECT_EQ(s->view.variants[0].bindings[1].field->ident->text, "y");
  // A made-up name carries the call-site span and not the span of the field it stands for.
  EXPECT_EQ(s->view.variants[0].bindings[1].ident.span, kCallSite);
}

TEST(Structure, ACopyIsIndependent) {
  auto v = viewed("struct S < T : HasInterner > ( T ) ;");
  StructureView copy = copy_structure(v->view);
  // The three changes reach different depths of the copy: an element of a nested list, a list of
  // the view, and a plain value. The original must show none of them.
  copy.variants[0].bindings[0].ident = make_ident("renamed");
  add_where_predicate(copy, WherePredicate{});
  set_bound_mode(copy, BoundMode::NoBounds);
  EXPECT_EQ(v->view.variants[0].bindings[0].ident.text, "__binding_0");
  EXPECT_TRUE(v->view.added_predicates.empty());
  EXPECT_EQ(v->view.bound_mode, BoundMode::AutomaticBounds);
  // The definition is the one thing both views share, by pointer.
  EXPECT_EQ(copy.input, v->view.input);
}

}  // namespace
}  // namespace tolvar
