// PaintArea: boundary fills with a colour or a tile, clipping, odd starts, and a comparison
// with a plain flood fill on random screens.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#include "display/screen.h"
#include "display/pixels.h"

namespace tw {
namespace {

using test::At;
using test::CountColour;

// Checks PaintArea from three sides: fills with hand-counted results inside boxes and viewports,
// starts that must leave the page untouched, and a comparison with a slow breadth-first fill on
// random screens. PaintArea takes its start in viewport or world coordinates, while the pixel
// checks read absolute screen positions, so expected regions are written in screen terms. A fill
// spreads to whatever is not the border colour, crossing pixels that already hold the paint
// colour, and picks the tile entry by absolute screen row.
bool InBox(int x, int y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// A box outline in colour 2 from (100, 50) to (200, 150).
class PaintBox : public testing::Test {
 protected:
  // Runs before each test on a new fixture, so a fill in one test cannot reach the next.
  void SetUp() override { DrawBox(s, 100, 50, 200, 150, 2); }
  bool Inside(int x, int y) const { return InBox(x, y, 101, 51, 199, 149); }
  Screen s;
};

TEST_F(PaintBox, StartOnTheBorderPaintsNothing) {
  // A copy of the whole page, so that a single stray pixel anywhere shows up. The two starts lie
  // on the left edge (x = 100) and the top edge (y = 50).
  std::vector<uint8_t> before = s.pages[0];
  PaintArea(s, 100, 80, 4, 2);
  EXPECT_EQ(s.pages[0], before);
  const uint8_t tile[] = {192, 196};
  PaintArea(s, 150, 50, tile, 2);
  EXPECT_EQ(s.pages[0], before);
  EXPECT_EQ(s.cursorX, 150);  // the cursor still moves
  EXPECT_EQ(s.cursorY, 50);
}

TEST_F(PaintBox, FillStaysInsideTheBox) {
  PaintArea(s, 150, 100, 4, 2);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // The order matters: the full box also contains its interior, so the interior must be tested
      // first and what remains of the box is the outline.
      int expected = Inside(x, y) ? 4 : InBox(x, y, 100, 50, 200, 150) ? 2 : 0;
      ASSERT_EQ(At(s, x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(s.cursorX, 150);
  EXPECT_EQ(s.cursorY, 100);
}

TEST_F(PaintBox, PaintColourPixelsInsideAreCrossed) {
  // A border wall across the box whose only gap is plugged with the paint colour (or a tile
  // colour), and more of that colour scattered about: the fill goes through all of it.
  struct Case {
    std::vector<uint8_t> tile;
    int plug;
  };
  // With the two-row tile the gap at row 100 is painted 192, since 100 % 2 is 0. One plug
  // therefore already holds its final colour and the other holds the colour of the neighbouring
  // rows; a fill that took either for finished work would stop there.
  const Case cases[] = {{{4}, 4}, {{192, 196}, 192}, {{192, 196}, 196}};
  for (const Case& c : cases) {
    Screen t = s;
    DrawLine(t, 101, 100, 199, 100, 2);
    DrawLine(t, 150, 100, 152, 100, c.plug);
    // Cuts the start at x = 120 off from the gap at x = 150 to 152, so the fill has to cross this
    // line first and then the plug to reach the lower half.
    DrawLine(t, 130, 51, 130, 99, c.plug);
    DrawBox(t, 170, 110, 180, 120, c.plug);
    PaintArea(t, 120, 70, c.tile, 2);
    for (int y = 51; y <= 149; ++y) {
      for (int x = 101; x <= 199; ++x) {
        bool wall = y == 100 && (x < 150 || x > 152);
        int expected = wall ? 2 : c.tile[static_cast<size_t>(y) % c.tile.size()];
        ASSERT_EQ(At(t, x, y), expected) << x << "," << y << " plug " << c.plug;
      }
    }
  }
}

TEST_F(PaintBox, PaintEqualToTheBorderFillsOnce) {
  PaintArea(s, 150, 100, 2, 2);
  // The outline counts too: 101 by 101 pixels, corners included. The value being written is also
  // the one that stops the fill, so painted pixels must not be mistaken for a wall that cuts the
  // fill short.
  EXPECT_EQ(CountColour(s, 2), 101 * 101);
  EXPECT_EQ(CountColour(s, 0), 64000 - 101 * 101);
}

TEST(PaintArea, TileRowsFollowTheAbsoluteScreenRow) {
  Screen s;
  SetView(s, 10, 11, 309, 189);  // viewport row 0 is screen row 11: colour 196
  const uint8_t tile[] = {192, 196};
  // The start is relative to the viewport: (5, 5) is screen pixel (15, 16).
  PaintArea(s, 5, 5, tile, 2);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      int expected = !InBox(x, y, 10, 11, 309, 189) ? 0 : y % 2 == 0 ? 192 : 196;
      ASSERT_EQ(At(s, x, y), expected) << x << "," << y;
    }
  }
}

TEST(PaintArea, StopsAtTheViewportEdge) {
  Screen s;
  SetView(s, 50, 60, 149, 139);
  // No pixel holds border colour 2 here, so the viewport alone bounds the fill.
  PaintArea(s, 10, 10, 7, 2);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(At(s, x, y), InBox(x, y, 50, 60, 149, 139) ? 7 : 0) << x << "," << y;
    }
  }
}

TEST(PaintArea, FillsABlankScreenWhole) {
  Screen s;
  PaintArea(s, 160, 100, 9, 2);
  EXPECT_EQ(CountColour(s, 9), 64000);
}

TEST(PaintArea, FollowsASerpentineCorridor) {
  // Walls on every other column, open alternately at the bottom and at the top.
  Screen s;
  for (int x = 1; x < 320; x += 2) {
    // Column 1 gives 1 / 2 = 0, even, so its wall covers rows 0 to 198 and leaves row 199 open;
    // column 3 gives 1 and leaves row 0 open. The only way across is down one corridor and up the
    // next.
    bool openBelow = (x / 2) % 2 == 0;
    DrawLine(s, x, openBelow ? 0 : 1, x, openBelow ? 198 : 199, 2);
  }
  PaintArea(s, 0, 0, 5, 2);
  EXPECT_EQ(CountColour(s, 0), 0);
  EXPECT_EQ(CountColour(s, 5), 64000 - CountColour(s, 2));
}

TEST(PaintArea, StartPointGoesThroughTheWorldWindow) {
  Screen s;
  // Both boxes are drawn before SetWindow, so their corners are plain pixels.
  DrawBox(s, 20, 20, 100, 180, 2);
  DrawBox(s, 200, 20, 300, 180, 2);
  SetWindow(s, 0, 0, 638, 398);  // half a pixel per world unit
  PaintArea(s, 100, 200, 4, 2);  // pixel (50, 100): the left box
  EXPECT_EQ(At(s, 50, 100), 4);
  EXPECT_EQ(At(s, 250, 100), 0);
  EXPECT_EQ(At(s, 150, 100), 0);
  // The interior spans x 21 to 99 and y 21 to 179. The cursor checked below is kept in pixels, not
  // in world units.
  EXPECT_EQ(CountColour(s, 4), 79 * 159);
  EXPECT_EQ(s.cursorX, 50);
  EXPECT_EQ(s.cursorY, 100);
}

TEST(PaintArea, ColoursAreMaskedToTheMode) {
  Screen s;
  SetMode(s, 7);
  DrawBox(s, 100, 50, 200, 150, 2);
  PaintArea(s, 150, 100, 20, 18);  // paint 4, border 2 in sixteen colours
  EXPECT_EQ(At(s, 150, 100), 4);
  // If the border stayed 18 it would match no pixel in this mode, and the fill would run through
  // the outline to this point.
  EXPECT_EQ(At(s, 50, 100), 0);
}

TEST(PaintArea, StartsThatCannotPaintChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x, y;
    bool emptyTile;
  };
  // Just left of the screen, one row below it, not a number, far beyond the range of int, and a
  // tile with no rows. Converting NaN or 1e300 to int is undefined in C++, and a row index modulo
  // an empty tile would divide by zero.
  const Case cases[] = {{-1, 100, false},
                        {160, 200, false},
                        {nan, 100, false},
                        {1e300, -1e300, false},
                        {160, 100, true}};
  for (const Case& c : cases) {
    Screen s;
    SetView(s, 0, 0, 319, 199);
    std::vector<uint8_t> tile;
    if (!c.emptyTile) tile.push_back(4);
    PaintArea(s, c.x, c.y, tile, 2);
    EXPECT_EQ(CountColour(s, 0), 64000) << c.x << "," << c.y;
  }
}

// A plain breadth-first flood fill, the obvious way.
void ReferenceFill(Screen& s, int vx, int vy, const std::vector<uint8_t>& tile, int border) {
  int w = s.viewX2 - s.viewX1 + 1;
  int h = s.viewY2 - s.viewY1 + 1;
  // Takes viewport coordinates and returns a reference into page 0, so it serves for both reading
  // and painting.
  auto pixel = [&](int x, int y) -> uint8_t& {
    return s.pages[0][static_cast<size_t>((y + s.viewY1) * s.width + x + s.viewX1)];
  };
  if (vx < 0 || vy < 0 || vx >= w || vy >= h || pixel(vx, vy) == border) return;
  // Visited pixels are tracked apart from their colours. That is what lets the fill cross pixels
  // that already have the paint colour.
  std::vector<bool> seen(static_cast<size_t>(w * h));
  std::deque<std::pair<int, int>> queue{{vx, vy}};
  seen[static_cast<size_t>(vy * w + vx)] = true;
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop_front();
    // Four neighbours, no diagonals: a border that touches only at its corners still holds the
    // fill.
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
      int nx = x + step[0];
      int ny = y + step[1];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      if (seen[static_cast<size_t>(ny * w + nx)] || pixel(nx, ny) == border) continue;
      // Marked when queued rather than when taken out, so a pixel enters the queue at most once.
      seen[static_cast<size_t>(ny * w + nx)] = true;
      queue.push_back({nx, ny});
    }
    // This may write the border colour when the tile contains it. That does no harm, as the pixel
    // is already marked seen and is not tested again.
    pixel(x, y) = tile[static_cast<size_t>(y + s.viewY1) % tile.size()];
  }
}

TEST(PaintArea, MatchesAPlainFloodFillOnRandomScreens) {
  // A fixed seed, so a trial number from a failure leads back to the same screen.
  std::mt19937 random(12345);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int trial = 0; trial < 300; ++trial) {
    Screen s;
    int density = 20 + below(40);  // percent of border pixels
    // The other pixels take colours 0 to 3, so some of them are 2 as well: at density 20 about 20
    // + 80 / 4 = 40 percent of the screen is border.
    for (uint8_t& p : s.pages[0]) p = below(100) < density ? 2 : static_cast<uint8_t>(below(4));
    int x1 = below(100);
    int y1 = below(80);
    // The largest corner is (99 + 219, 79 + 119) = (318, 198), still on the screen. An offset of 0
    // gives a viewport one pixel wide or high.
    SetView(s, x1, y1, x1 + below(220), y1 + below(120));
    std::vector<uint8_t> tile;
    // One to three rows of colours 0 to 4, so the border colour 2 can be part of the tile.
    for (int n = 1 + below(3); n > 0; --n) tile.push_back(static_cast<uint8_t>(below(5)));
    int vx = below(s.viewX2 - s.viewX1 + 1);
    int vy = below(s.viewY2 - s.viewY1 + 1);
    // Copied once the pixels and viewport are set, so both fills begin from the same state. The
    // start may fall on a border pixel, where neither should paint.
    Screen expected = s;
    ReferenceFill(expected, vx, vy, tile, 2);
    PaintArea(s, vx, vy, tile, 2);
    ASSERT_EQ(s.pages[0], expected.pages[0]) << "trial " << trial;
  }
}

}  // namespace
}  // namespace tw
