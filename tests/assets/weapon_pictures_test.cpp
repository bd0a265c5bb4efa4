// The weapon drawings of the built picture file, in both readings: a weapon in each of the four
// drawn quadrants, the mine's quadrant left to its emblem, every text cell the arsenal and
// purchase screens write left black so their labels, stocks and prices stay readable, and the
// statistics screen's figures clear of the drawings it shows moved right.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/picture_records.h"
#include "assets/pictures.h"
#include "base/rounding.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "combat/arsenal.h"
#include "game/game.h"
#include "picture_files.h"

namespace tw {
namespace {

using test::At;

constexpr float kArsenalStart = 2181;   // also the statistics screen
constexpr float kPurchaseStart = 2185;  // the same records, one further on
constexpr double kCount = 64;

struct Rect {
  const char* name;
  int x1, y1, x2, y2;
};

constexpr Rect kWeaponQuadrants[] = {
    {"warhead", 0, 0, 142, 67},
    {"torpedo", 0, 141, 142, 199},
    {"missile", 143, 0, 319, 137},
    {"homing", 143, 138, 319, 199},
};
constexpr Rect kMineQuadrant = {"mine", 0, 68, 142, 140};

// A run of 8 x 8 text cells: 1-based row and column, and how many characters.
struct Cells {
  int row, column, length;
  Rect Area() const {
    const int x = (column - 1) * 8;
    const int y = (row - 1) * 8;
    return {"cells", x, y, x + length * 8 - 1, y + 7};
  }
};

// Stocks and prices are given room for five characters (" 9999", "$ 21105" is seven).
constexpr Cells kArsenalCells[] = {
    {4, 10, 7},  {5, 10, 8},  {6, 14, 5},  {13, 10, 7}, {14, 11, 5}, {15, 13, 5},
    {21, 11, 5}, {22, 10, 8}, {23, 12, 5}, {8, 29, 6},  {9, 29, 6},  {10, 28, 8},
    {11, 31, 5}, {20, 29, 6}, {21, 29, 6}, {22, 32, 5},
};
constexpr Cells kPurchaseCells[] = {
    {7, 11, 7},  {16, 11, 7}, {23, 29, 7}, {12, 29, 7}, {3, 10, 7},  {4, 10, 8},
    {12, 10, 7}, {13, 11, 5}, {7, 29, 6},  {8, 29, 7},  {19, 29, 6}, {20, 29, 6},
    {5, 12, 5},  {14, 12, 5}, {9, 31, 5},  {21, 30, 5},
};

class WeaponPicturesTest : public ::testing::Test {
 protected:
  WeaponPicturesTest() {
    std::filesystem::copy_file(std::filesystem::path(TW_DATA_DIR) / kPictureFileName,
                               folder_.path() / kPictureFileName);
  }

  // The reading alone, on a black screen.
  void DrawReading(float start) {
    FillBox(g_.screen, 0, 0, 319, 199, 0);
    DrawPicture(g_, start, kCount);
  }

  int InkIn(const Rect& r) const {
    int ink = 0;
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) ink += At(g_.screen, x, y) != 0;
    }
    return ink;
  }

  test::TempDataFolder folder_;
  FakeHost host_;
  Game g_{host_, folder_.Data()};
};

// The same checks for the arsenal's and the purchase screen's reading.
class WeaponReadingsTest : public WeaponPicturesTest,
                           public ::testing::WithParamInterface<float> {};

TEST_P(WeaponReadingsTest, DrawsEachWeaponInItsQuadrantAndLeavesTheMinesQuadrant) {
  DrawReading(GetParam());
  for (const Rect& q : kWeaponQuadrants) {
    // A weapon, not a stray pixel or two.
    EXPECT_GT(InkIn(q), 300) << q.name;
  }
  EXPECT_EQ(InkIn(kMineQuadrant), 0);
}

TEST_P(WeaponReadingsTest, LeavesTheArsenalTextCellsBlack) {
  DrawReading(GetParam());
  for (const Cells& c : kArsenalCells) {
    EXPECT_EQ(InkIn(c.Area()), 0) << "row " << c.row << " column " << c.column;
  }
}

INSTANTIATE_TEST_SUITE_P(BothReadings, WeaponReadingsTest,
                         ::testing::Values(kArsenalStart, kPurchaseStart),
                         [](const ::testing::TestParamInfo<float>& start) {
                           return start.param == kArsenalStart ? "Arsenal" : "Purchase";
                         });

// The purchase screen writes its texts after the picture, each cell on black: a drawing under
// them would be cut into holes.
TEST_F(WeaponPicturesTest, LeavesThePurchaseTextCellsBlack) {
  DrawReading(kPurchaseStart);
  for (const Cells& c : kPurchaseCells) {
    EXPECT_EQ(InkIn(c.Area()), 0) << "row " << c.row << " column " << c.column;
  }
}

// On the arsenal the picture comes last: the labels it was drawn over still show only their
// own ink on black, and the emblem keeps its colours.
TEST_F(WeaponPicturesTest, ArsenalScreenKeepsItsLabelsAndEmblem) {
  g_.state.warheads = 12;
  g_.state.torpedoes = 999;
  g_.state.weaponName = "Torpedo";
  DrawArsenal(g_);
  for (const Cells& c : kArsenalCells) {
    const Rect r = c.Area();
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) {
        const int colour = At(g_.screen, x, y);
        ASSERT_TRUE(colour == 0 || colour == 66) << x << "," << y << " holds " << colour;
      }
    }
  }
  EXPECT_EQ(At(g_.screen, 30, 100), 243);  // the emblem's innermost disc
}

// The box a slanted normal-size text of `length` characters drawn at (x, y) covers: glyph rows
// y - 8 to y, 7 pixels a character, each row shifted 0.4 pixel right of the one above.
Rect SlantedTextBox(int x, int y, int length) {
  const long left = RoundHalfEven((x - 8) - (y - 8) / 3.0);
  return {"figure", static_cast<int>(left + RoundHalfEven(0.4 * (y - 8))), y - 8,
          static_cast<int>(left + 7 * (length - 1) + 8 + RoundHalfEven(0.4 * y)), y};
}

// The statistics screen draws the records 50 pixels further right, over the map, and writes its
// figures over them afterwards: no drawing lies under a figure (with room for large numbers).
TEST_F(WeaponPicturesTest, TheStatisticsReadingLeavesTheFiguresClear) {
  FillBox(g_.screen, 0, 0, 319, 199, 0);
  SetWindow(g_.screen, -50, 0, 269, 199);
  DrawPicture(g_, kArsenalStart, kCount);
  ResetWindow(g_.screen);
  struct Figure {
    int x, y, length;
  };
  const Figure figures[] = {
      {130, 31, 10}, {28, 55, 17}, {28, 63, 16}, {28, 71, 18}, {134, 87, 10},
      {150, 96, 5},  {5, 111, 23}, {5, 119, 23}, {5, 127, 23}, {4, 135, 23},
      {4, 143, 23},  {0, 159, 33}, {0, 167, 37},
  };
  for (const Figure& f : figures) {
    EXPECT_EQ(InkIn(SlantedTextBox(f.x, f.y, f.length)), 0) << f.x << "," << f.y;
  }
}

}  // namespace
}  // namespace tw
