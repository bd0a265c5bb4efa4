// NumberText and the rounding rules every screen relies on.
#include <gtest/gtest.h>

#include "base/number_text.h"
#include "base/rounding.h"

namespace tw {
namespace {

// Tables and single checks fix how a float becomes text and how a double becomes a whole number.
// The text keeps a blank where a minus sign would stand, drops the zero before the point and shows
// at most seven digits.
TEST(NumberText, MatchesTheGamesNumberFormat) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {-1.0f, "-1"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {999.0f, " 999"},
      {20000.0f, " 20000"},
      {122.433f, " 122.433"},
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {9999999.0f, " 9999999"},
      {1234567.4f, " 1234567"},  // seven digits round the fraction away
      {3.5f, " 3.5"},
      {0.05f, " .05"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {100.25f, " 100.25"},
      {1.5e9f, " 1.5E+09"},
      {3e38f, " 3E+38"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    long rounded;
  };
  // Only exact halves follow the even rule: 2.5 gives 2, while 2.5001 gives 3.
  const Case cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7},  {0.0, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(Rounding, WildValuesStayDefined) {
  // Converting a double that long cannot hold is undefined in C++, so results stop at 10^15 either
  // way; NaN takes the lower limit.
  EXPECT_EQ(RoundHalfEven(1e300), 1000000000000000L);
  EXPECT_EQ(RoundHalfEven(-1e300), -1000000000000000L);
  EXPECT_EQ(RoundHalfEven(std::nan("")), -1000000000000000L);
}

TEST(Rounding, FixTruncatesAndIntRoundsDown) {
  EXPECT_EQ(Fix(2.7), 2);
  // The two differ below zero: -2.7 becomes -2 with Fix but -3 with Int.
  EXPECT_EQ(Fix(-2.7), -2);
  EXPECT_EQ(Int(2.7), 2);
  EXPECT_EQ(Int(-2.7), -3);
  EXPECT_EQ(Int(-3.0), -3);
}

}  // namespace
}  // namespace tw
