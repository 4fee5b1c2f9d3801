// Temporary stand-ins until the generators land.
#include "derives.h"
#include "stop.h"

namespace tolvar {

TokenStream derive_visit(StructureView) { stop("not built yet"); }
TokenStream derive_super_visit(StructureView) { stop("not built yet"); }
TokenStream derive_fold(StructureView) { stop("not built yet"); }
TokenStream derive_zip(StructureView) { stop("not built yet"); }

}  // namespace tolvar
