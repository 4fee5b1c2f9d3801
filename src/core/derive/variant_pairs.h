// Match arms over a pair of values of one type: one arm per variant, binding
// the left value's fields as `a_N` and the right one's as `b_N`.
#pragma once

#include "derive/structure.h"
#include "tokens/callback.h"
#include "tokens/token.h"

namespace tolvar {

using BindingName = Callback<Token(const Field&, std::size_t position)>;
using PairCode = Callback<void(TokenStream&, const VariantView& first,
                               const VariantView& second)>;

// Gives every binding of `variant`, in order, the name the callback makes.
VariantView& rename_bindings(VariantView& variant, const BindingName& name);

// `( $PAT_A , $PAT_B ) => { $BODY }` for each pair of variant views, in
// order. `first` and `second` are two copies of one view; each pair is
// renamed just before its arm is written, and the renaming stays in them.
// The arms are appended to `out` or returned alone.
void each_variant_pair(TokenStream& out, StructureView& first,
                       StructureView& second, const PairCode& body);
TokenStream each_variant_pair(StructureView& first, StructureView& second,
                              const PairCode& body);

}  // namespace tolvar
