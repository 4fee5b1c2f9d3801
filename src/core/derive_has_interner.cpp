#include "derives.h"
#include "interner.h"
#include "quote.h"
#include "wrapper.h"

namespace tolvar {

TokenStream derive_has_interner(StructureView view) {
  FoundInterner interner = find_interner(view);
  set_bound_mode(view, BoundMode::NoBounds);
  return wrap(
      view, quote(":: tolvar_ir :: interner :: HasInterner"),
      quote("type Interner = $INTERNER ;", {arg("INTERNER", interner.tokens)}));
}

}  // namespace tolvar
