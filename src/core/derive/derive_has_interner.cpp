/*
 * Emits an impl whose only item is the associated type Interner, set to the tokens find_interner
 * returns for the definition. The fields need no code, so there are no arms to write or size.
 */
#include "derive/derives.h"
#include "derive/interner.h"
#include "derive/wrapper.h"
#include "tokens/quote.h"

namespace tolvar {
namespace {

constexpr auto kHasInternerTraitPath =
    make_template(":: tolvar_ir :: interner :: HasInterner");
constexpr auto kHasInternerBody = make_template("type Interner = $INTERNER ;");

}  // namespace

TokenStream derive_has_interner(StructureView view) {
  FoundInterner interner = find_interner(view);
  set_bound_mode(view, BoundMode::NoBounds);
  return wrap(
      view, quote(kHasInternerTraitPath), [&interner](TokenStream& out) {
        quote_into(out, kHasInternerBody, {arg("INTERNER", interner.tokens)});
      });
}

}  // namespace tolvar
