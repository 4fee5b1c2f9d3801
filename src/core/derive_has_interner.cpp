/*
 * Builds the HasInterner implementation for a definition: the interner found in the view becomes
 * the one associated type, which the callback writes straight into the item that wrap emits.
 */
#include "derives.h"
#include "interner.h"
#include "quote.h"
#include "wrapper.h"

namespace tolvar {
namespace {

constexpr auto kTraitPath =
    make_template(":: tolvar_ir :: interner :: HasInterner");
constexpr auto kItems = make_template("type Interner = $INTERNER ;");

}  // namespace

TokenStream derive_has_interner(StructureView view) {
  FoundInterner interner = find_interner(view);
  set_bound_mode(view, BoundMode::NoBounds);
  return wrap(view, quote(kTraitPath), [&interner](TokenStream& out) {
    quote_into(out, kItems, {arg("INTERNER", interner.tokens)});
  });
}

}  // namespace tolvar
