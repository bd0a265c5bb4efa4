// The turtle macro language: moves, prefixes, scale and rotation, splices, fills, bad text.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "display/pixels.h"
#include "display/screen.h"

namespace tw {
namespace {

using test::At;
using test::CountColour;

// A macro run from (100, 100) on a fresh screen ends its pen at (x, y).
void ExpectPenEnd(const std::string& text, double x, double y, double tolerance) {
  SCOPED_TRACE(text);
  Screen s;
  s.cursorX = 100;
  s.cursorY = 100;
  DrawMacro(s, text);
  EXPECT_NEAR(s.cursorX, x, tolerance);
  EXPECT_NEAR(s.cursorY, y, tolerance);
}

class MacroTest : public ::testing::Test {
 protected:
  MacroTest() {
    s.cursorX = 100;
    s.cursorY = 100;
  }
  void ExpectCursor(double x, double y) {
    EXPECT_NEAR(s.cursorX, x, 1e-9);
    EXPECT_NEAR(s.cursorY, y, 1e-9);
  }
  Screen s;
};

TEST(DrawMacro, EachCommandEndsThePenWhereItShould) {
  struct Case {
    const char* text;
    double x, y;
  };
  const Case cases[] = {
      {"r75", 175, 100},
      {"u10", 100, 90},
      {"d5", 100, 105},
      {"l3", 97, 100},
      {"e4", 104, 96},
      {"f4", 104, 104},
      {"g4", 96, 104},
      {"h4", 96, 96},
      {"r", 101, 100},  // no count: one unit
      {"R 5; U 5", 105, 95},
      {"TA90 r75", 100, 25},
      {"ta90r75", 100, 25},
      {"TA-90 r10", 100, 110},
      {"TA180 u10", 100, 110},
      {"A1 r10", 100, 90},
      {"A2 r10", 90, 100},
      {"A3 r10", 100, 110},
      {"S8 r10", 120, 100},
      {"S2 r10", 105, 100},
      {"S8 S0 r10", 110, 100},  // S0 restores the default scale
      {"M10,20", 10, 20},
      {"M+10,-5", 110, 95},
      {"M10,+5", 110, 105},  // a sign on either part makes the move relative
      {"M-10,20", 90, 120},
      {"TA90 M+10,0", 100, 90},
      {"S8 M+10,-1", 120, 98},
      {"S8 TA90 M10,20", 10, 20},  // absolute moves are neither scaled nor turned
      {"Nr10", 100, 100},
      {"NBr10", 100, 100},
      {"TA400 r10", 110, 100},  // out of range: ignored
      {"A4 r10", 110, 100},
      {"S256 r10", 110, 100},
      {"S-2 r10", 110, 100},
  };
  for (const Case& c : cases) ExpectPenEnd(c.text, c.x, c.y, 1e-9);
}

TEST_F(MacroTest, Turn90DrawsR75StraightUp) {
  DrawMacro(s, "TA90 r75");
  for (int y = 25; y <= 100; ++y) EXPECT_EQ(At(s, 100, y), s.macroColour) << y;
  EXPECT_EQ(CountColour(s, s.macroColour), 76);
}

TEST_F(MacroTest, OddAnglesKeepTheFractionalPen) {
  DrawMacro(s, "TA45 r10");
  ExpectCursor(100 + 10 * std::sqrt(0.5), 100 - 10 * std::sqrt(0.5));
  DrawMacro(s, "TA-45 r10");  // back onto the same row with the fraction kept
  ExpectCursor(100 + 20 * std::sqrt(0.5), 100);
}

TEST_F(MacroTest, BlankMoveDrawsNothingAndReturnMoveComesBack) {
  DrawMacro(s, "br10 r5");
  for (int x = 100; x < 110; ++x) EXPECT_EQ(At(s, x, 100), 0) << x;
  for (int x = 110; x <= 115; ++x) EXPECT_EQ(At(s, x, 100), s.macroColour) << x;

  Screen t;
  t.cursorX = 100;
  t.cursorY = 100;
  DrawMacro(t, "nr10 u5");
  EXPECT_EQ(At(t, 110, 100), t.macroColour);
  EXPECT_EQ(At(t, 100, 95), t.macroColour);
  EXPECT_EQ(t.cursorX, 100);
  EXPECT_EQ(t.cursorY, 95);
}

TEST_F(MacroTest, ColourScaleAndAngleCarryOverToTheNextMacro) {
  DrawMacro(s, "C4 S8 TA90");
  DrawMacro(s, "r5");
  ExpectCursor(100, 90);
  for (int y = 90; y <= 100; ++y) EXPECT_EQ(At(s, 100, y), 4) << y;
}

TEST_F(MacroTest, SplicedNeedleStartsAtTheGivenPointAndAngle) {
  const std::vector<double> values = {160, 100, 90, 31};
  DrawMacro(s, "BM=,=TA=C=r75h7bf7g7", values);
  for (int y = 25; y <= 100; ++y) EXPECT_EQ(At(s, 160, y), 31) << y;
  // The barbs run back from the tip on both sides of the shaft.
  EXPECT_EQ(At(s, 153, 32), 31);
  EXPECT_EQ(At(s, 167, 32), 31);
  EXPECT_EQ(At(s, 156, 29), 31);
  EXPECT_EQ(At(s, 100, 100), 0);  // the B moved from the old cursor without a line
  ExpectCursor(167, 32);
  EXPECT_EQ(s.macroColour, 31);
}

TEST_F(MacroTest, SplicedValuesRoundHalfEvenAndRunOutAsZero) {
  const std::vector<double> halves = {10.5, 11.5};
  DrawMacro(s, "BM=,=", halves);
  ExpectCursor(10, 12);

  const std::vector<double> two = {160, 100};  // the angle and colour are missing
  DrawMacro(s, "BM=,=TA=C=r75", two);
  ExpectCursor(235, 100);
  EXPECT_EQ(s.macroAngle, 0);
  EXPECT_EQ(s.macroColour, 0);

  const std::vector<double> wild = {NAN, INFINITY, -1e300};
  DrawMacro(s, "BM=,= r=", wild);
  EXPECT_TRUE(std::isfinite(s.cursorX));
  EXPECT_TRUE(std::isfinite(s.cursorY));
}

TEST_F(MacroTest, AbsoluteMovesGoThroughTheWorldWindowRelativeOnesStayInPixels) {
  SetWindow(s, 0, 0, 1000, 1000);
  DrawMacro(s, "BM500,500");
  ExpectCursor(159.5, 99.5);
  DrawMacro(s, "BM+10,0");
  ExpectCursor(169.5, 99.5);
}

TEST_F(MacroTest, PaintStartsAtThePenEvenUnderAWorldWindow) {
  DrawBox(s, 150, 90, 170, 110, 15);
  SetWindow(s, 0, 0, 1000, 1000);
  DrawMacro(s, "BM500,500 P9,15");
  EXPECT_TRUE(s.windowOn);
  EXPECT_EQ(At(s, 160, 100), 9);
  EXPECT_EQ(At(s, 151, 91), 9);
  EXPECT_EQ(At(s, 100, 50), 0);
  EXPECT_EQ(CountColour(s, 9), 19 * 19);
}

constexpr const char* kEmblem = "BM160,100 C14 bu10 f5 r5 g5 d5 h5 g5 u5 h5 r5 e5 bd5 p14,14";

TEST_F(MacroTest, EmblemIsAClosedFilledStar) {
  SetMode(s, 7);
  DrawMacro(s, kEmblem);
  for (auto [x, y] : {std::pair{160, 90}, {170, 95}, {165, 105}, {155, 105}, {150, 95}}) {
    EXPECT_EQ(At(s, x, y), 14) << x << "," << y;
  }
  EXPECT_EQ(At(s, 160, 95), 14);
  EXPECT_EQ(At(s, 160, 104), 0);  // the notch between the two lower points
  EXPECT_EQ(At(s, 140, 100), 0);
  ExpectCursor(160, 95);
}

// The final score draws the emblem at scales 1..70, turning a quarter each frame: at every one
// the outline must close, or the fill would flood the page.
TEST_F(MacroTest, EmblemStaysClosedAtEveryScaleAndQuarterTurn) {
  SetMode(s, 7);
  for (int scale = 1; scale <= 70; ++scale) {
    SCOPED_TRACE(scale);
    ClearScreen(s);
    const std::vector<double> values = {static_cast<double>(scale), (scale % 4) * 90.0};
    DrawMacro(s, "S=TA=", values);
    DrawMacro(s, kEmblem);
    const int reach = static_cast<int>(std::ceil(10 * scale / 4.0)) + 1;
    int inside = 0;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        if (At(s, x, y) != 14) continue;
        ++inside;
        ASSERT_LE(std::abs(x - 160), reach) << x << "," << y;
        ASSERT_LE(std::abs(y - 100), reach) << x << "," << y;
      }
    }
    EXPECT_GT(inside, 0);
  }
}

TEST(DrawMacro, BadTextIsSkippedNotFatal) {
  struct Case {
    std::string text;
    double x, y;  // where the pen ends; the good commands in the text still run
  };
  const std::vector<Case> cases = {
      {"", 100, 100},
      {"Q r5", 105, 100},
      {"T r5", 105, 100},
      {"M r5", 105, 100},
      {"M10 r5", 105, 100},
      {"M10, r5", 105, 100},
      {"M,5 r5", 105, 100},
      {"C r5", 105, 100},
      {"P5 r5", 105, 100},
      {"P5, r5", 105, 100},
      {"S TA A r5", 105, 100},
      {"= r5", 105, 100},
      {"+-r5", 105, 100},
      {"r5 7", 105, 100},
      {std::string("r2\0r3", 5), 105, 100},
      {"\xff\x80\x01r5", 105, 100},
      {"r99999999999999999999999999", 1000100, 100},
      {"S255 r99999999", 100 + 1000000 * 255 / 4.0, 100},
      {"M99999999999,-99999999999", 1000100, -999900},
      {"BBBBNNNN", 100, 100},
      {"C-5 r3", 103, 100},
  };
  for (const Case& c : cases) ExpectPenEnd(c.text, c.x, c.y, 1e-6);
}

TEST(DrawMacro, RandomBytesNeverLeaveTheScreenOrThePen) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string alphabet = "UDLREFGHMBNCPSTA0123456789+-=,; ";
  const std::vector<double> values = {1e9, -3, 0.5};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
      int b = byte(random);
      text += b < 200 ? alphabet[static_cast<size_t>(b) % alphabet.size()] : static_cast<char>(b);
    }
    SCOPED_TRACE(text);
    Screen s;
    DrawMacro(s, text, values);
    ASSERT_TRUE(std::isfinite(s.cursorX));
    ASSERT_TRUE(std::isfinite(s.cursorY));
  }
}

}  // namespace
}  // namespace tw
