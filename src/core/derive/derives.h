// The five generators, each turning a structure view into the emitted item,
// and their numbering (derives.def).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "derive/structure.h"
#include "tokens/token.h"

namespace tolvar {

using Generator = TokenStream (*)(StructureView view);

TokenStream derive_has_interner(StructureView view);
TokenStream derive_visit(StructureView view);
TokenStream derive_super_visit(StructureView view);
TokenStream derive_fold(StructureView view);
TokenStream derive_zip(StructureView view);

// A derive by the number the C entry knows it by.
enum class Derive : std::uint32_t {
#define TOLVAR_DERIVE(name, generator) name,
#include "derive/derives.def"
};

inline constexpr Derive kDerives[] = {
#define TOLVAR_DERIVE(name, generator) Derive::name,
#include "derive/derives.def"
};
inline constexpr std::uint32_t kDeriveCount =
    sizeof kDerives / sizeof kDerives[0];

// The name of the trait, as `#[derive(...)]` names it.
inline constexpr std::string_view kDeriveNames[] = {
#define TOLVAR_DERIVE(name, generator) #name,
#include "derive/derives.def"
};

inline constexpr Generator kGenerators[] = {
#define TOLVAR_DERIVE(name, generator) generator,
#include "derive/derives.def"
};

inline std::string_view derive_name(Derive derive) {
  return kDeriveNames[static_cast<std::uint32_t>(derive)];
}

inline Generator generator_of(Derive derive) {
  return kGenerators[static_cast<std::uint32_t>(derive)];
}

// The derive of that name, if there is one.
inline std::optional<Derive> derive_named(std::string_view name) {
  for (Derive derive : kDerives)
    if (derive_name(derive) == name) return derive;
  return std::nullopt;
}

}  // namespace tolvar
