/*
 * Runs HelpHeadingX over a table of heading marks, one test per mark, each named and printed so
 * that a failure shows which mark was misread.
 */
#include "assets/help_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

namespace tw {
namespace {

struct HeadingCase {
  const char* mark;
  int16_t x;
  // GoogleTest finds this by argument-dependent lookup; without it a failing parameter prints as
  // raw bytes.
  friend void PrintTo(const HeadingCase& c, std::ostream* os) {
    *os << '"' << c.mark << "\" reads as " << c.x;
  }
};

class HelpHeadingXTest : public ::testing::TestWithParam<HeadingCase> {};

// Plain decimal only: the forms a general number reader would also take ("nan", "inf", hex,
// exponents) must not move a heading.
TEST_P(HelpHeadingXTest, ReadsPlainDecimalOnly) {
  EXPECT_EQ(HelpHeadingX(GetParam().mark), GetParam().x) << GetParam().mark;
}

// Halves round to even (2.5 gives 2, 3.5 gives 4), values beyond int16_t stop at its limits, and
// reading ends at the first character that doesn't fit, so "X1e3" gives 1.
INSTANTIATE_TEST_SUITE_P(
    Marks, HelpHeadingXTest,
    ::testing::Values(HeadingCase{"X40", 40}, HeadingCase{"X", 0}, HeadingCase{"X 72", 72},
                      HeadingCase{"X-12", -12}, HeadingCase{"X+7", 7}, HeadingCase{"X2.5", 2},
                      HeadingCase{"X3.5", 4}, HeadingCase{"X.5", 0}, HeadingCase{"X40abc", 40},
                      HeadingCase{"X99999999", 32767}, HeadingCase{"X-99999999", -32768},
                      HeadingCase{"Xnan", 0}, HeadingCase{"Xinf", 0}, HeadingCase{"X-inf", 0},
                      HeadingCase{"X0x20", 0}, HeadingCase{"X1e3", 1}, HeadingCase{"X-", 0},
                      HeadingCase{"Xabc", 0}),
    [](const ::testing::TestParamInfo<HeadingCase>& p) {
      std::string name;
      for (const char* c = p.param.mark; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      // The index keeps names unique when different marks flatten alike; "X2.5" becomes "X2_5_5".
      return name + "_" + std::to_string(p.index);
    });

}  // namespace
}  // namespace tw
