// The structure view: a derive input split into variant views with their
// bindings, plus what a generator adds to the implementation.
#pragma once

#include <optional>
#include <vector>

#include "syntax/syntax.h"
#include "tokens/arena.h"
#include "tokens/token.h"

namespace tolvar {

// One field of one variant as the generated code names it; always bound by
// reference.
struct Binding {
  Token ident;         // `__binding_N` (or a new name), call-site span
  const Field* field;  // into the derive input
  std::size_t index;   // the field's index within its variant
};

struct VariantView {
  std::optional<Token> prefix;  // the enum's identifier; none for a struct
  Token ident;                  // the variant's, or the struct's, identifier
  const Fields* fields;         // into the derive input
  std::vector<Binding> bindings;
};

enum class BoundMode : std::uint8_t { AutomaticBounds, NoBounds };

struct StructureView {
  const DeriveInput* input;
  Arena* arena;  // where formatted names live for the rest of the call
  std::vector<VariantView> variants;
  std::vector<GenericParam> added_params;
  std::vector<WherePredicate> added_predicates;
  BoundMode bound_mode = BoundMode::AutomaticBounds;
};

// Builds the view of a struct or enum; the caller refuses unions first.
StructureView build_structure(const DeriveInput& input, Arena& arena);

// A copy is an ordinary value copy: it shares the derive input and nothing
// else, so renaming or adding to it leaves the original untouched.
inline StructureView copy_structure(const StructureView& view) { return view; }

void add_generic_param(StructureView& view, GenericParam param);
void add_where_predicate(StructureView& view, WherePredicate predicate);
inline void set_bound_mode(StructureView& view, BoundMode mode) {
  view.bound_mode = mode;
}

}  // namespace tolvar
