/*
 * Turns a parsed struct or enum into one list of variant views, so that generators can treat both
 * alike. The views point into the derive input and their binding names are stored in the arena, so
 * both must outlive the view and its copies.
 */
#include "derive/structure.h"

namespace tolvar {
namespace {

VariantView make_variant(std::optional<Token> prefix, const Token& ident,
                         const Fields& fields, Arena& arena) {
  VariantView v;
  v.prefix = prefix;
  v.ident = ident;
  v.fields = &fields;
  if (fields.kind != FieldsKind::Unit) {
    v.bindings.reserve(fields.fields.size());
    for (std::size_t i = 0; i < fields.fields.size(); ++i) {
      // Numbering starts at 0 again in each variant; the names may repeat because every match arm
      // is a scope of its own.
      Token name = make_ident(store_numbered(arena, "__binding_", i));
      v.bindings.push_back(Binding{name, &fields.fields[i], i});
    }
  }
  return v;
}

}  // namespace

StructureView build_structure(const DeriveInput& input, Arena& arena) {
  StructureView view;
  view.input = &input;
  view.arena = &arena;
  if (input.kind == DeriveInput::Kind::Enum) {
    view.variants.reserve(input.variants.size());
    for (const Variant& v : input.variants)
      view.variants.push_back(
          make_variant(input.ident, v.ident, v.fields, arena));
  } else {
    // A struct gives exactly one view even without fields, whereas an enum without variants gives
    // an empty list.
    view.variants.push_back(
        make_variant(std::nullopt, input.ident, input.fields, arena));
  }
  return view;
}

void add_generic_param(StructureView& view, GenericParam param) {
  view.added_params.push_back(std::move(param));
}

void add_where_predicate(StructureView& view, WherePredicate predicate) {
  view.added_predicates.push_back(std::move(predicate));
}

}  // namespace tolvar
