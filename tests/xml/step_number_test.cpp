/*
 * Checks ReadStepNumber, which reads the number in "@n" and "@#n" path steps. Like atoi it skips
 * leading blanks, takes one sign and reads digits up to the first other byte, and it also accepts
 * the double-byte digit, sign and blank forms the cases use. A value outside the int32 range gives
 * nullopt rather than wrapping, while text with no digits gives 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "xml/step_number.h"

namespace wexlor {
namespace {

TEST(ReadStepNumber, ReadsLikeAtoiWithFullWidthFormsAndSafeOverflow) {
  struct Case {
    const char* name;
    ByteView text;
    std::optional<std::int32_t> expected;
  };
  // In "\xB0" "12" the "1" is read as the second byte of a pair, and that pair stops reading
  // before any digit, so the result is 0.
  const Case cases[] = {
      {"digits", "12", 12},
      {"no text", "", 0},
      {"no digits", "x", 0},
      {"stops at first non-digit", "12x3", 12},
      {"leading blanks of every kind", " \t\n\v\f\r7", 7},
      {"plus sign", "+7", 7},
      {"minus sign", "-7", -7},
      {"two signs", "+-7", 0},
      {"blank after sign", "- 7", 0},
      {"leading zeros", "0000000000000000000042", 42},
      {"full-width digits", "\xA3\xB1\xA3\xB2", 12},
      {"full-width zero alone", "\xA3\xB0", 0},
      {"full-width blank before digits", "\xA1\xA1" "5", 5},
      {"full-width minus", "\xA3\xAD" "5", -5},
      {"full-width and ASCII digits mixed", "1\xA3\xB2" "3", 123},
      {"other double-byte character stops", "1\xB0\xB1" "2", 1},
      {"double-byte character whose second byte is a digit", "\xB0" "12", 0},
      {"lone lead byte at the end", "4\xA3", 4},
      {"largest value", "2147483647", 2147483647},
      {"smallest value", "-2147483648", INT32_MIN},
      {"one past the largest", "2147483648", std::nullopt},
      {"one past the smallest", "-2147483649", std::nullopt},
      {"far out of range", "99999999999999999999999", std::nullopt},
      {"far out of range, negative", "-99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadStepNumber(c.text), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace wexlor
