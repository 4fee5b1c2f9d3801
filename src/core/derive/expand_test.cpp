// Whole expansions of every derive, compared with the expected texts in
// testdata/.
#include <gtest/gtest.h>

#include "testing/golden.h"

namespace tolvar {
namespace {

TEST(Expand, EntryRoad) { check_golden_file("entry.golden"); }
TEST(Expand, InternerDiscovery) { check_golden_file("interner.golden"); }
TEST(Expand, HasInterner) { check_golden_file("has_interner.golden"); }
TEST(Expand, VisitAndSuperVisit) { check_golden_file("visit.golden"); }
TEST(Expand, Zip) { check_golden_file("zip.golden"); }
TEST(Expand, Fold) { check_golden_file("fold.golden"); }

}  // namespace
}  // namespace tolvar
