/*
 * Builds match arms over two values by walking two copies of a structure view side by side.
 * Variant k is renamed in both before its arm is written, so the patterns and the body callback
 * see the same names.
 */
#include "derive/variant_pairs.h"

#include <algorithm>

#include "derive/match_arms.h"
#include "tokens/token_stream.h"

namespace tolvar {

VariantView& rename_bindings(VariantView& variant, const BindingName& name) {
  for (std::size_t i = 0; i < variant.bindings.size(); ++i) {
    Binding& b = variant.bindings[i];
    b.ident = name(*b.field, i);
  }
  return variant;
}

void each_variant_pair(TokenStream& out, StructureView& first,
                       StructureView& second, const PairCode& body) {
  // Names for both sides are stored in the first view's arena, which is also the second's when
  // they are copies of one view.
  Arena& arena = *first.arena;
  auto a_name = [&arena](const Field&, std::size_t position) {
    return make_ident(store_numbered(arena, "a_", position));
  };
  auto b_name = [&arena](const Field&, std::size_t position) {
    return make_ident(store_numbered(arena, "b_", position));
  };
  std::size_t pairs = std::min(first.variants.size(), second.variants.size());
  for (std::size_t k = 0; k < pairs; ++k) {
    VariantView& a = rename_bindings(first.variants[k], a_name);
    VariantView& b = rename_bindings(second.variants[k], b_name);
    std::size_t patterns = open_group(out, Delimiter::Parenthesis);
    write_variant_pattern(out, a);
    append_op(out, ",");
    write_variant_pattern(out, b);
    close_group(out, patterns);
    append_op(out, "=>");
    std::size_t arm = open_group(out, Delimiter::Brace);
    // `a` and `b` refer to elements of the two lists, so the body must not add or remove variants
    // while it runs.
    body(out, a, b);
    close_group(out, arm);
  }
}

TokenStream each_variant_pair(StructureView& first, StructureView& second,
                              const PairCode& body) {
  TokenStream out;
  each_variant_pair(out, first, second, body);
  return out;
}

}  // namespace tolvar
