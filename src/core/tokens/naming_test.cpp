/*
 * Runs constant_name over tables of a printed bound, a type name and the exact constant expected.
 * Each table goes through check, which compares the result and then tests the properties that hold
 * for any input, so a wrong expectation in a table cannot hide a malformed name. The tables move
 * from ordinary bounds to underscores, spacing, non-ASCII letters and broken UTF-8.
 */
#include "tokens/naming.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tokens/unicode.h"

namespace tolvar {
namespace {

using namespace std::string_view_literals;

// `want` is the whole constant, prefix included. The fields are views, so a case can hold NUL and
// invalid bytes.
struct NamingCase {
  std::string_view bound;
  std::string_view name;
  std::string_view want;
};

// Whatever the input, the constant is an identifier with single underscores.
void expect_well_formed(const std::string& got) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(got.rfind("_DERIVE_", 0), 0u) << got;
  EXPECT_EQ(got.find("__"), std::string::npos) << got;
  std::size_t pos = 0;
  while (pos < got.size()) {
    char32_t c = 0;
    // Testing for continuing characters is enough, even for the first one, because the prefix
    // check above has already required a leading underscore.
    EXPECT_TRUE(decode_utf8(got, pos, c) && is_xid_continue(c))
        << got << " at byte " << pos;
  }
}

// Takes a pointer range so that a whole table and a single case (`&c, &c + 1`) go through the same
// checks.
void check(const NamingCase* begin, const NamingCase* end) {
  for (const NamingCase* c = begin; c != end; ++c) {
    const std::string got = constant_name(c->bound, c->name);
    EXPECT_EQ(got, c->want)
        << testing::PrintToString(std::string(c->bound)) << " for "
        << testing::PrintToString(std::string(c->name));
    expect_well_formed(got);
  }
}

// Spaced the way the token printer writes a path: the two colons joined, one blank between the
// other tokens.
constexpr std::string_view kHasInterner =
    ":: tolvar_ir :: interner :: HasInterner";

TEST(ConstantName, PrintedBounds) {
  // Closing marks merge with the separator that follows: in `T , > >` everything after `T` and the
  // underscore of `_FOR_` become one `_`. An empty bound leaves `_DERIVE__FOR_A`, which shrinks to
  // `_DERIVE_FOR_A`.
  const NamingCase cases[] = {
      {kHasInterner, "Holder",
       "_DERIVE_tolvar_ir_interner_HasInterner_FOR_Holder"},
      {":: tolvar_ir :: visit :: Visit < I >", "Branch",
       "_DERIVE_tolvar_ir_visit_Visit_I_FOR_Branch"},
      {":: tolvar_ir :: zip :: Zip < Vec < 'a , T , > >", "X",
       "_DERIVE_tolvar_ir_zip_Zip_Vec_a_T_FOR_X"},
      {":: tolvar_ir :: visit :: Visit < >", "S",
       "_DERIVE_tolvar_ir_visit_Visit_FOR_S"},
      {":: tolvar_ir :: fold :: Fold < Global , Global >", "Entry",
       "_DERIVE_tolvar_ir_fold_Fold_Global_Global_FOR_Entry"},
      {":: tolvar_ir :: fold :: Fold < _I , _TI >", "Pair",
       "_DERIVE_tolvar_ir_fold_Fold_I_TI_FOR_Pair"},
      {":: tolvar_ir :: fold :: Fold < I , Result = T >", "R",
       "_DERIVE_tolvar_ir_fold_Fold_I_Result_T_FOR_R"},
      {"Zip < [u8 ; 4] >", "A", "_DERIVE_Zip_u8_4_FOR_A"},
      {"Tr < \"s\" , 'x' >", "A", "_DERIVE_Tr_s_x_FOR_A"},
      {"", "A", "_DERIVE_FOR_A"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(ConstantName, UnderscoresAndRawNames) {
  // Leading underscores of a name vanish into `_FOR_`, while trailing ones leave a single `_`,
  // since nothing is trimmed at the end. A name of underscores alone therefore adds nothing after
  // `_FOR_`.
  const NamingCase cases[] = {
      {kHasInterner, "r#Foo",
       "_DERIVE_tolvar_ir_interner_HasInterner_FOR_r_Foo"},
      {kHasInterner, "_Foo", "_DERIVE_tolvar_ir_interner_HasInterner_FOR_Foo"},
      {kHasInterner, "Foo__",
       "_DERIVE_tolvar_ir_interner_HasInterner_FOR_Foo_"},
      {kHasInterner, "Foo__Bar",
       "_DERIVE_tolvar_ir_interner_HasInterner_FOR_Foo_Bar"},
      {kHasInterner, "__", "_DERIVE_tolvar_ir_interner_HasInterner_FOR_"},
      {"__Tr__", "A", "_DERIVE_Tr_FOR_A"},
      {"a_b", "c_d", "_DERIVE_a_b_FOR_c_d"},
  };
  check(std::begin(cases), std::end(cases));
}

// The bound may be printed with any spacing, or none: the constant is the
// same, so it does not hang on how the host prints tokens.
TEST(ConstantName, SpacingOfTheBoundDoesNotMatter) {
  // The third spelling also starts and ends with blanks, which merge into the underscores of
  // `_DERIVE_` and `_FOR_`.
  const std::string_view spellings[] = {
      ":: tolvar_ir :: zip :: Zip < Vec < 'a , T , > >",
      "::tolvar_ir::zip::Zip<Vec<'a,T,>>",
      "  ::  tolvar_ir\t::\nzip :: Zip<Vec <'a, T,> >  ",
      ":: tolvar_ir ::zip::Zip< Vec<\t'a ,T , >>",
  };
  for (std::string_view bound : spellings) {
    const NamingCase c = {bound, "X",
                          "_DERIVE_tolvar_ir_zip_Zip_Vec_a_T_FOR_X"};
    check(&c, &c + 1);
  }
  const NamingCase c = {"::tolvar_ir::interner::HasInterner", "Holder",
                        "_DERIVE_tolvar_ir_interner_HasInterner_FOR_Holder"};
  check(&c, &c + 1);
}

TEST(ConstantName, CharactersBeyondAscii) {
  // Accepted characters are copied byte for byte without normalization, so `e` with a combining
  // accent stays two code points. Symbols, emoji and wide blanks act as separators, and in `_∑_x`
  // the symbol and both underscores join the one before them.
  const NamingCase cases[] = {
      {"Tr", "Жук", "_DERIVE_Tr_FOR_Жук"},
      {"Tr", "Λάμδα", "_DERIVE_Tr_FOR_Λάμδα"},
      {"Tr", "中文", "_DERIVE_Tr_FOR_中文"},
      {"Tr", "e\u0301te\u0301", "_DERIVE_Tr_FOR_e\u0301te\u0301"},
      {"Tr", "l\u00B7l", "_DERIVE_Tr_FOR_l\u00B7l"},
      {"Tr < Σ >", "A", "_DERIVE_Tr_Σ_FOR_A"},
      {"Tr", "Foo😀Bar", "_DERIVE_Tr_FOR_Foo_Bar"},
      {"Tr", "😀Foo😀", "_DERIVE_Tr_FOR_Foo_"},
      {"Tr", "a\u2192b", "_DERIVE_Tr_FOR_a_b"},
      {"Tr", "a\u00A0\u3000b", "_DERIVE_Tr_FOR_a_b"},
      {"Tr", "_\u2211_x", "_DERIVE_Tr_FOR_x"},
  };
  check(std::begin(cases), std::end(cases));
}

// Characters that continue identifiers only in later Unicode versions still
// count as separators.
TEST(ConstantName, FollowsUnicode13) {
  // The last row is the opposite case: a four-byte character that is accepted and must come
  // through whole.
  const NamingCase cases[] = {
      {"Tr", "A\u0870", "_DERIVE_Tr_FOR_A_"},
      {"Tr", "a\u200Db", "_DERIVE_Tr_FOR_a_b"},
      {"Tr", "\u30A2\u30FB\u30A4", "_DERIVE_Tr_FOR_\u30A2_\u30A4"},
      {"Tr", "\U00010E80", "_DERIVE_Tr_FOR_\U00010E80"},
  };
  check(std::begin(cases), std::end(cases));
}

// Each bad byte is one separator, so a broken sequence collapses like a blank.
TEST(ConstantName, InvalidUtf8) {
  // The literals are split after `\xFF` and `\x82` because the `B` and `a` of `Bar` would
  // otherwise be read as more hex digits. The `sv` suffix keeps the length of `a\0b`, which a
  // conversion from a plain C string would cut at the NUL. The rows cover a stray byte, a
  // truncated sequence, an overlong form and an encoded surrogate.
  const NamingCase cases[] = {
      {"Tr",
       "Foo\xFF"
       "Bar"sv,
       "_DERIVE_Tr_FOR_Foo_Bar"},
      {"Tr",
       "Foo\xE2\x82"
       "Bar"sv,
       "_DERIVE_Tr_FOR_Foo_Bar"},
      {"Tr", "Foo\xC0\x80"sv, "_DERIVE_Tr_FOR_Foo_"},
      {"Tr", "\xED\xA0\x80x"sv, "_DERIVE_Tr_FOR_x"},
      {"T\x80r"sv, "A", "_DERIVE_T_r_FOR_A"},
      {"Tr", "a\0b"sv, "_DERIVE_Tr_FOR_a_b"},
  };
  check(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace tolvar
