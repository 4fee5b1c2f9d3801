// The five generators, each turning a structure view into the emitted item.
#pragma once

#include "derive/structure.h"
#include "tokens/token.h"

namespace tolvar {

TokenStream derive_has_interner(StructureView view);
TokenStream derive_visit(StructureView view);
TokenStream derive_super_visit(StructureView view);
TokenStream derive_fold(StructureView view);
TokenStream derive_zip(StructureView view);

}  // namespace tolvar
