// Expected expansions kept as data. A file holds cases:
//
//   === name of the case
//   derive Fold
//   --- input
//   struct S < T : HasInterner > ( T ) ;
//   --- output
//   # [ allow ( … ) ]
//   …
//   const _DERIVE_… : ( ) = {
//     impl < T : HasInterner , … > … for S < T >
//     where
//       …
//     {
//   …
//   --- spans            (optional: the output with every span marked)
//   …
//
// Outputs are laid out over lines as layout.h describes; the output of a
// stop is `stop: <message>`. Running the tests with
// TOLVAR_BLESS=1 rewrites the output and spans sections with what the core
// now produces (scripts/bless does this).
#pragma once

#include <string>

namespace tolvar {

// Runs every case of `testdata/<file>`, reporting each mismatch as a test
// failure that names the case.
void check_golden_file(const std::string& file);

}  // namespace tolvar
