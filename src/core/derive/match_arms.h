// The repeated pieces of generated match expressions: variant patterns, arms
// per binding or per variant, and variant constructors. Callbacks append the
// code for one binding, variant or field to the stream they are handed.
#pragma once

#include "derive/structure.h"
#include "tokens/callback.h"
#include "tokens/token.h"

namespace tolvar {

using BindingCode = Callback<void(TokenStream&, const Binding&)>;
using VariantCode = Callback<void(TokenStream&, const VariantView&)>;
using FieldCode = Callback<void(TokenStream&, const Field&, std::size_t index)>;

// `E :: V { f : ref b0 , }`, `E :: V ( ref b0 , )` or `E :: V`; a struct's
// pattern is its bare name.
void write_variant_pattern(TokenStream& out, const VariantView& variant);
void write_binding(TokenStream& out, const Binding& binding);

// `$PATTERN => { { $CODE } … }` for each variant, one brace group per binding,
// appended to `out` or returned alone.
void each_binding_arm(TokenStream& out, const StructureView& view,
                      const BindingCode& code);
TokenStream each_binding_arm(const StructureView& view,
                             const BindingCode& code);
// `$PATTERN => { $CODE }` for each variant, appended or alone.
void each_variant_arm(TokenStream& out, const StructureView& view,
                      const VariantCode& code);
TokenStream each_variant_arm(const StructureView& view,
                             const VariantCode& code);
// About how many tokens the arms over `view` take, patterns included, when
// each variant's code writes `per_variant` tokens and each binding's code
// (or the variant's code for it) `per_binding`.
std::size_t arms_size(const StructureView& view, std::size_t per_variant,
                      std::size_t per_binding);
// `E :: V { f : $EXPR , }`, `E :: V ( $EXPR , )` or `E :: V`.
void write_constructor(TokenStream& out, const VariantView& variant,
                       const FieldCode& code);

}  // namespace tolvar
