/*
 * Defines the defaulted copies, moves and destructors of the recursive tree nodes at a point where
 * every node type is complete.
 */
#include "syntax/syntax.h"

namespace tolvar {

Tokens::Tokens() = default;
Tokens::Tokens(const Tokens&) = default;
Tokens::Tokens(Tokens&&) noexcept = default;
Tokens::~Tokens() = default;

Path::Path() = default;
Path::Path(const Path&) = default;
Path::Path(Path&&) noexcept = default;
// A Path can be overwritten only by moving another into it; copy assignment is deleted.
Path& Path::operator=(Path&&) noexcept = default;
Path::~Path() = default;

Bound::Bound() = default;
Bound::Bound(const Bound&) = default;
Bound::Bound(Bound&&) noexcept = default;
Bound::~Bound() = default;

GenericParam::GenericParam() = default;
GenericParam::GenericParam(const GenericParam&) = default;
GenericParam::GenericParam(GenericParam&&) noexcept = default;
GenericParam::~GenericParam() = default;

WherePredicate::WherePredicate() = default;
WherePredicate::WherePredicate(const WherePredicate&) = default;
WherePredicate::WherePredicate(WherePredicate&&) noexcept = default;
WherePredicate::~WherePredicate() = default;

// With copy and move deleted, a DeriveInput stays in the place where it was constructed.
DeriveInput::DeriveInput() = default;
DeriveInput::~DeriveInput() = default;

}  // namespace tolvar
