// Token streams laid out over lines, the form the golden files keep their
// expected outputs in, so that a diff shows the items and statements that
// changed rather than one long line replaced.
//
// The text is that of to_text (printer.h) with some of its blanks turned
// into a line break and indentation: never one inside a joint run of
// punctuation, which prints without blanks. A line ends after `{`, `;`,
// an attribute, a `}` that is not followed by punctuation, and a `,` that
// separates the entries of a brace group (fields, arms, predicates); a line
// starts at `}`, at `where` and at the `{` after a where-clause, whose
// predicates stand one a line, indented. Lines are indented by two blanks
// per brace group open. Empty brace groups stay `{ }`.
//
// The layout depends on nothing but the tokens, so a golden test compares
// it exactly, jointness and spacing included.
#pragma once

#include <string>

#include "tokens/token.h"

namespace tolvar {

std::string laid_out(const TokenStream& tokens);
// The same, with every span marked as to_text_with_spans marks it.
std::string laid_out_with_spans(const TokenStream& tokens);

}  // namespace tolvar
