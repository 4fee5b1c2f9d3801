/*
 * Writes the match arms and constructors that generated code is put together from, as tokens
 * appended to a stream. Patterns and constructors share write_constructor, which lays out a
 * variant's head and delimiters and asks a callback for each field's value; a pattern is that
 * shape with `ref` and the binding's name as the value. Arms per binding are in turn arms per
 * variant whose body holds one brace group for each binding.
 */
#include "derive/match_arms.h"

#include "tokens/token_stream.h"

namespace tolvar {
namespace {

void write_head(TokenStream& out, const VariantView& variant) {
  if (variant.prefix) {
    out.push_back(*variant.prefix);
    append_op(out, "::");
  }
  out.push_back(variant.ident);
}

// A unit variant does not get here, since write_constructor returns before asking for a delimiter.
Delimiter delimiter_of(FieldsKind kind) {
  return kind == FieldsKind::Named ? Delimiter::Brace : Delimiter::Parenthesis;
}

void write_arrow(TokenStream& out) { append_op(out, "=>"); }

}  // namespace

void write_variant_pattern(TokenStream& out, const VariantView& variant) {
  // The constructor's shape, each field bound by reference: the variant's
  // bindings are its fields in order.
  write_constructor(out, variant,
                    [&variant](TokenStream& o, const Field&, std::size_t i) {
                      append_ident(o, "ref");
                      write_binding(o, variant.bindings[i]);
                    });
}

void write_binding(TokenStream& out, const Binding& binding) {
  out.push_back(binding.ident);
}

void each_binding_arm(TokenStream& out, const StructureView& view,
                      const BindingCode& code) {
  each_variant_arm(out, view, [&code](TokenStream& o, const VariantView& v) {
    for (const Binding& b : v.bindings) {
      // Braces of its own give each binding's code a separate scope, so a `let` in one does not
      // reach the next.
      std::size_t one = open_group(o, Delimiter::Brace);
      code(o, b);
      close_group(o, one);
    }
  });
}

TokenStream each_binding_arm(const StructureView& view,
                             const BindingCode& code) {
  TokenStream out;
  each_binding_arm(out, view, code);
  return out;
}

void each_variant_arm(TokenStream& out, const StructureView& view,
                      const VariantCode& code) {
  for (const VariantView& variant : view.variants) {
    write_variant_pattern(out, variant);
    write_arrow(out);
    std::size_t body = open_group(out, Delimiter::Brace);
    code(out, variant);
    close_group(out, body);
  }
}

TokenStream each_variant_arm(const StructureView& view,
                             const VariantCode& code) {
  TokenStream out;
  each_variant_arm(out, view, code);
  return out;
}

std::size_t arms_size(const StructureView& view, std::size_t per_variant,
                      std::size_t per_binding) {
  // A pattern's `E :: V ( )`, the arrow and the body's braces; per binding
  // `f : ref b ,` and the braces around its code.
  constexpr std::size_t kVariantFrame = 10;
  constexpr std::size_t kBindingFrame = 7;
  // A variant with two fields, per_variant 4 and per_binding 3 counts 10 + 4 + 2 * (7 + 3) = 34.
  // Tuple fields write no `f :`, so for them the frame is a little generous.
  std::size_t size = 0;
  for (const VariantView& variant : view.variants)
    size += kVariantFrame + per_variant +
            variant.bindings.size() * (kBindingFrame + per_binding);
  return size;
}

void write_constructor(TokenStream& out, const VariantView& variant,
                       const FieldCode& code) {
  write_head(out, variant);
  FieldsKind kind = variant.fields->kind;
  // Only a true unit ends here; an empty `{ }` or `( )` still gets its delimiters.
  if (kind == FieldsKind::Unit) return;
  std::size_t open = open_group(out, delimiter_of(kind));
  const std::vector<Field>& fields = variant.fields->fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (kind == FieldsKind::Named) {
      out.push_back(*fields[i].ident);
      append_op(out, ":");
    }
    code(out, fields[i], i);
    // The last field gets a comma as well, which Rust accepts and which keeps a one-field tuple
    // from being a special case.
    append_op(out, ",");
  }
  close_group(out, open);
}

}  // namespace tolvar
