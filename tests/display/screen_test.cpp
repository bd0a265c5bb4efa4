// The screen model: modes, palette writes, viewport, world window, lines, boxes and pages.
#include "display/screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "display/pixels.h"

namespace tw {
namespace {

using test::At;
using test::CountColour;

// Pins down the screen model that the other display tests build on: what a mode change resets and
// keeps, how palette writes are packed and masked, and how coordinates become pixels. Drawing
// calls take world or viewport coordinates and are clipped to the viewport, while At and
// CountColour read the active page in absolute pixels, so the two views check each other. SetMode
// discards the viewport and world window, so a test that needs them must set them after it.
// Expected counts come from inclusive corners: x 10 to 30 is 21 pixels.
TEST(SetMode, EachModeStartsBlankWithItsShape) {
  struct Case {
    int mode, width, height, colours, pages, textCols;
  };
  const Case cases[] = {{13, 320, 200, 256, 1, 40},
                        {7, 320, 200, 16, 8, 40},
                        {12, 640, 480, 16, 1, 80},
                        {0, 640, 200, 16, 1, 80}};
  for (const Case& c : cases) {
    Screen s;
    FillBox(s, 0, 0, 319, 199, 9);
    SetView(s, 10, 10, 20, 20);
    SetWindow(s, 0, 0, 1, 1);
    s.textRow = 5;
    s.textCol = 5;
    SetMode(s, c.mode);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.colourCount, c.colours);
    EXPECT_EQ(s.pageCount, c.pages);
    EXPECT_EQ(s.textCols, c.textCols);
    for (int p = 0; p < c.pages; ++p) {
      const std::vector<uint8_t>& page = s.pages[static_cast<size_t>(p)];
      ASSERT_EQ(page.size(), static_cast<size_t>(c.width * c.height));
      for (uint8_t px : page) ASSERT_EQ(px, 0);
    }
    EXPECT_FALSE(s.windowOn);
    EXPECT_EQ(s.viewX2, c.width - 1);
    EXPECT_EQ(s.cursorX, c.width / 2);
    EXPECT_EQ(s.textRow, 1);
    EXPECT_EQ(s.textCol, 1);
    EXPECT_EQ(s.palette[15], kDefaultPalette256[15]);
  }
}

// A mode change resets the screen, palette, viewport, window and cursors, but not the colours
// and the macro language's turtle: text printed after it keeps the colour set before it.
TEST(SetMode, TheTextColourAndTheMacroStateCarryOver) {
  for (int mode : {13, 12, 7, 0}) {
    Screen s;
    // Both 31 and 40 exceed the fifteen that the sixteen-colour modes can show. They must come
    // through unreduced, so the stored colours are not cut to the new mode's range.
    SetTextColor(s, 31);
    // Only state commands, no moves, so the macro sets the turtle's colour, scale and angle.
    DrawMacro(s, "C40 S8 TA90");
    SetMode(s, mode);
    EXPECT_EQ(s.textColour, 31) << mode;
    EXPECT_EQ(s.macroColour, 40) << mode;
    EXPECT_EQ(s.macroScale, 8) << mode;
    EXPECT_EQ(s.macroAngle, 90) << mode;
  }
}

TEST(SetMode, UnknownModeIsRefused) {
  Screen s;
  EXPECT_THROW(SetMode(s, 9), std::invalid_argument);
}

TEST(Palette, SetPaletteTakesBlueGreenRedInOneNumber) {
  Screen s;
  // Red is the lowest byte and blue the highest, so 10, 20, 30 in the number reads back as red 30,
  // green 20, blue 10.
  SetPalette(s, 200, 10L * 65536 + 20 * 256 + 30);
  EXPECT_EQ(s.palette[200], (Rgb6{30, 20, 10}));
  // Read after the first write, so the increase can only come from the second.
  uint64_t before = s.generation;
  SetPalette(s, 200, 0);
  EXPECT_GT(s.generation, before) << "a recolour must reach the host";
}

TEST(Palette, WriteDacKeepsOnlySixBitsAndMovesOn) {
  Screen s;
  // The high bits are dropped, not clamped: 70 - 64 = 6, 64 becomes 0 and 127 becomes 63. Each
  // three values fill one entry, so six of them set 40 and 41 and leave 42 alone.
  const int components[] = {70, 1, 2, 63, 64, 127};
  WriteDac(s, 40, components);
  EXPECT_EQ(s.palette[40], (Rgb6{6, 1, 2}));
  EXPECT_EQ(s.palette[41], (Rgb6{63, 0, 63}));
  EXPECT_EQ(s.palette[42], kDefaultPalette256[42]);
}

TEST(Palette, WriteDacWrapsPastTheLastEntry) {
  Screen s;
  const int components[] = {1, 2, 3, 4, 5, 6};
  // The second triple would land on entry 256, one past the end, and goes to entry 0 instead.
  WriteDac(s, 255, components);
  EXPECT_EQ(s.palette[255], (Rgb6{1, 2, 3}));
  EXPECT_EQ(s.palette[0], (Rgb6{4, 5, 6}));
}

TEST(Palette, ResetRestoresTheDefaults) {
  Screen s;
  SetPalette(s, 31, 0);
  ResetPalette(s);
  EXPECT_EQ(s.palette[31], kDefaultPalette256[31]);
  // A literal value as well, so the test does not merely compare the palette with the table it is
  // restored from.
  EXPECT_EQ(s.palette[31], (Rgb6{63, 63, 63}));
}

TEST(Viewport, CoordinatesAreRelativeAndReadsOutsideAreMinusOne) {
  Screen s;
  // Corners are inclusive: the viewport is 100 by 100, its last pixel is (99, 99), and 100 is the
  // first coordinate outside.
  SetView(s, 100, 50, 199, 149);
  SetPixel(s, 0, 0, 14);
  EXPECT_EQ(At(s, 100, 50), 14);
  EXPECT_EQ(GetPixel(s, 0, 0), 14);
  EXPECT_EQ(GetPixel(s, -1, 0), -1);
  EXPECT_EQ(GetPixel(s, 100, 0), -1);
  EXPECT_EQ(GetPixel(s, 0, 100), -1);
  // This is screen pixel (250, 60), which exists, so it is the viewport and not the screen edge
  // that rejects the write.
  SetPixel(s, 150, 10, 14);  // outside: not written
  EXPECT_EQ(CountColour(s, 14), 1);
}

TEST(Viewport, FillAndBorder) {
  Screen s;
  // Colour 7 fills the viewport and 12 frames it one pixel outside. The frame is 23 * 23 - 21 * 21
  // = 88 pixels, which a later clear of the viewport must not touch.
  SetView(s, 20, 30, 40, 50, 7, 12);
  EXPECT_EQ(At(s, 20, 30), 7);
  EXPECT_EQ(At(s, 40, 50), 7);
  EXPECT_EQ(At(s, 19, 29), 12);
  EXPECT_EQ(At(s, 41, 51), 12);
  EXPECT_EQ(At(s, 30, 29), 12);
  EXPECT_EQ(CountColour(s, 7), 21 * 21);
  EXPECT_EQ(CountColour(s, 12), 23 * 23 - 21 * 21);
  ClearScreen(s);
  EXPECT_EQ(CountColour(s, 7), 0) << "ClearScreen clears the viewport";
  EXPECT_EQ(CountColour(s, 12), 23 * 23 - 21 * 21) << "and only the viewport";
}

TEST(WorldWindow, ReversedCornersMapAsTheSortedOnes) {
  Screen a;
  Screen b;
  SetWindow(a, 0, 0, 1600, 1000);
  // Mapping the first corner to the left edge without sorting would put world x = 0 on the right
  // and mirror the lines.
  SetWindow(b, 1600, 1000, 0, 0);
  for (double x : {0.0, 3.0, 800.0, 1599.0}) {
    DrawLine(a, x, 0, x, 1000, 4);
    DrawLine(b, x, 0, x, 1000, 4);
  }
  EXPECT_EQ(a.pages[0], b.pages[0]);
}

TEST(WorldWindow, CornersMapToTheViewportCorners) {
  Screen s;
  SetView(s, 10, 20, 109, 69);
  // Across, 99 world units cover 99 pixel steps; down, 25 units cover 49 steps, so the axes scale
  // separately. The smaller y maps to the top row.
  SetWindow(s, -50, 0, 49, 25);
  SetPixel(s, -50, 0, 1);
  SetPixel(s, 49, 25, 2);
  EXPECT_EQ(At(s, 10, 20), 1);
  EXPECT_EQ(At(s, 109, 69), 2);
}

TEST(WorldWindow, AShiftedWindowShiftsTheDrawing) {
  Screen s;
  SetWindow(s, -50, 0, 269, 199);
  SetPixel(s, 0, 0, 5);
  EXPECT_EQ(At(s, 50, 0), 5);
}

TEST(WorldWindow, AFlatWindowIsRejectedLoudly) {
  Screen s;
  // Equal x corners leave a width of zero, for which no scale exists. The check at the end shows
  // that a refused call does not switch the window on.
  EXPECT_THROW(SetWindow(s, 5, 0, 5, 10), std::invalid_argument);
  EXPECT_THROW(SetWindow(s, 0, 3, 10, 3), std::invalid_argument);
  EXPECT_FALSE(s.windowOn);
}

TEST(Lines, IncludeBothEndsAndMoveTheCursor) {
  Screen s;
  DrawLine(s, 10, 10, 20, 15, 3);
  EXPECT_EQ(At(s, 10, 10), 3);
  EXPECT_EQ(At(s, 20, 15), 3);
  // One pixel per column along the longer axis: x 10 to 20 is 11 pixels, though the line falls
  // only 5 rows.
  EXPECT_EQ(CountColour(s, 3), 11);
  EXPECT_EQ(s.cursorX, 20);
  EXPECT_EQ(s.cursorY, 15);
}

TEST(Lines, PartlyOutsideDrawsOnlyVisiblePixelsAndMovesTheCursorAsIfWhole) {
  Screen s;
  SetView(s, 0, 0, 99, 99);
  DrawLine(s, 50, 50, 150, 50, 3);
  // Columns 50 to 99 are visible. The cursor still goes to the requested end at 150, so a
  // following relative move does not depend on clipping.
  EXPECT_EQ(CountColour(s, 3), 50);
  EXPECT_EQ(s.cursorX, 150);
  Screen wild;
  DrawLine(wild, -1e12, 100, 1e12, 100, 3);
  EXPECT_EQ(CountColour(wild, 3), 320) << "a far-flung line is cut, not walked";
}

TEST(Lines, AFarLineKeepsTheSameVisiblePixelsAsANearOne) {
  Screen near;
  Screen far;
  DrawLine(near, 0, 0, 3000, 1000, 2);
  // Same slope, ten times the length. Restarting the line from a rounded point on the screen edge
  // would shift some steps, so clipping has to keep the original line's rounding.
  DrawLine(far, 0, 0, 30000, 10000, 2);
  EXPECT_EQ(near.pages[0], far.pages[0]);
}

TEST(Boxes, CornersInEitherOrderAndClipped) {
  struct Case {
    double x1, y1, x2, y2;
  };
  const Case cases[] = {{10, 20, 30, 40}, {30, 40, 10, 20}, {30, 20, 10, 40}};
  for (const Case& c : cases) {
    Screen s;
    FillBox(s, c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(CountColour(s, 9), 21 * 21);
    Screen o;
    DrawBox(o, c.x1, c.y1, c.x2, c.y2, 9);
    // A 21-pixel square has four sides of 20 once each corner is counted a single time.
    EXPECT_EQ(CountColour(o, 9), 4 * 20);
    EXPECT_EQ(At(o, 20, 30), 0);
  }
  Screen s;
  FillBox(s, -100, -100, 1000, 1000, 1);
  EXPECT_EQ(CountColour(s, 1), 64000);
}

TEST(Colours, AreMaskedToTheModesColourCount) {
  Screen s;
  SetMode(s, 7);
  SetPixel(s, 0, 0, 31);
  EXPECT_EQ(GetPixel(s, 0, 0), 15);
}

TEST(Pages, DrawOnOnePageShowAnotherAndCopy) {
  Screen s;
  // Mode 7 has eight pages; a new screen's mode would not do if it had just one.
  SetMode(s, 7);
  // The active page comes first, then the visible one: drawing goes to page 1 while page 0 is
  // shown.
  SetPages(s, 1, 0);
  FillBox(s, 0, 0, 9, 9, 14);
  EXPECT_EQ(s.pages[0][0], 0);
  EXPECT_EQ(s.pages[1][0], 14);
  CopyPage(s, 1, 0);
  EXPECT_EQ(s.pages[0][0], 14);
  EXPECT_EQ(s.VisiblePixels()[0], 14);
  SetPages(s, 9, -1);  // pages that do not exist change nothing
  EXPECT_EQ(s.activePage, 1);
  EXPECT_EQ(s.visiblePage, 0);
}

}  // namespace
}  // namespace tw
