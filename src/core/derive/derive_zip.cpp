/*
 * Generates the zip impl: a match on the pair of both values, where each arm takes the same
 * variant on both sides and zips its fields in order. Two copies of the view supply the patterns
 * and bindings of the two sides, while the original carries the bound mode and goes to wrap. A
 * last arm turns all other pairs into NoSolution.
 */
#include "derive/derives.h"
#include "derive/interner.h"
#include "derive/match_arms.h"
#include "derive/variant_pairs.h"
#include "derive/wrapper.h"
#include "tokens/quote.h"

namespace tolvar {
namespace {

constexpr auto kZipField = make_template(
    "tolvar_ir :: zip :: Zip :: zip_with ( zipper , $BIND_A , $BIND_B ) ? ;");
constexpr auto kZipped = make_template("Ok ( ( ) )");
constexpr auto kOtherPairs =
    make_template("( _ , _ ) => Err ( :: tolvar_ir :: NoSolution )");
constexpr auto kZipTraitPath =
    make_template(":: tolvar_ir :: zip :: Zip < $INTERNER >");
constexpr auto kZipMethod = make_template(
    "fn zip_with < 'i , Z : :: tolvar_ir :: zip :: Zipper < 'i , $INTERNER >> "
    "( zipper : & mut Z , a : & Self , b : & Self , ) -> :: tolvar_ir :: "
    "Fallible < ( ) > where $INTERNER : 'i , { match ( a , b ) { $ARMS } }");

// Two fields give two zip_with statements and then Ok ( ( ) ); a variant without fields gives just
// the Ok. The ? stops at the first pair that fails.
void zip_fields(TokenStream& out, const VariantView& a, const VariantView& b) {
  for (std::size_t i = 0; i < a.bindings.size() && i < b.bindings.size(); ++i)
    quote_into(out, kZipField,
               {arg("BIND_A", a.bindings[i].ident),
                arg("BIND_B", b.bindings[i].ident)});
  quote_into(out, kZipped);
}

}  // namespace

TokenStream derive_zip(StructureView view) {
  FoundInterner interner = find_interner(view);
  StructureView first = copy_structure(view);
  StructureView second = copy_structure(view);
  auto arms = [&first, &second](TokenStream& out) {
    // The pairs must come before the catch-all, which would otherwise match first and reject equal
    // variants.
    each_variant_pair(out, first, second, zip_fields);
    // Different variants never zip; this arm is written even where it
    // cannot match, after a struct's single arm.
    quote_into(out, kOtherPairs);
  };
  set_bound_mode(view, BoundMode::NoBounds);
  TokenStream trait_path =
      quote(kZipTraitPath, {arg("INTERNER", interner.tokens)});
  // Each arm holds a second pattern, with a second `f : ref b ,` per field.
  std::size_t size = kZipMethod.size + 2 * interner.tokens.size() +
                     kOtherPairs.size +
                     arms_size(view, 9 + kZipped.size, kZipField.size + 5);
  // The match is the method's final expression, so its arms are the return value and no code
  // follows it, unlike in fold and visit.
  return wrap(
      view, trait_path,
      [&](TokenStream& out) {
        quote_into(out, kZipMethod,
                   {arg("INTERNER", interner.tokens), arg("ARMS", arms)});
      },
      size);
}

}  // namespace tolvar
