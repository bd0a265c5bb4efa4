// Character text: glyph cells, cursor movement, wrapping, scrolling, clipping, mode 0, the font.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <set>
#include <string>
#include <vector>

#include "display/font8x8.h"
#include "display/screen.h"
#include "display/pixels.h"

namespace tw {
namespace {

using test::At;
using test::CountColour;

// Follows printed text into the three places it is recorded: the character cells, their attributes
// and the pixels of the active page. Rows and columns count from 1 and the stored arrays from 0,
// so row r, column c sits at (r - 1) * textCols + c - 1, and in the 8x8 modes its top left pixel
// is ((c - 1) * 8, (r - 1) * 8). Most tests place the cursor with LocateText, print, then compare
// cells with glyph pixels. ShownCharacter joins the two records, since a cell counts only while
// its pixels still match.
char Cell(const Screen& s, int row, int col) {
  return s.textCells[static_cast<size_t>((row - 1) * s.textCols + col - 1)];
}

// True when the 8x8 cell at pixel (x0, y0) shows `code` in `ink` on colour 0.
bool ShowsGlyph(const Screen& s, int x0, int y0, unsigned char code, int ink) {
  const auto& glyph = Font8x8Glyph(code);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The top bit of a row byte is the leftmost pixel. Clear bits must read 0, so a glyph drawn
      // without its background fails as well.
      int expected = (glyph[static_cast<size_t>(y)] & (0x80 >> x)) ? ink : 0;
      if (At(s, x0 + x, y0 + y) != expected) return false;
    }
  }
  return true;
}

class TextTest : public ::testing::Test {
 protected:
  Screen s;
};

TEST_F(TextTest, CharacterIsDrawnOpaqueInItsCell) {
  // A background other than 0 makes the opaque drawing visible: the unset pixels of the cell must
  // turn from 9 to 0.
  FillBox(s, 0, 0, 319, 199, 9);
  SetTextColor(s, 14);
  LocateText(s, 3, 5);
  PrintText(s, "A", false);
  EXPECT_TRUE(ShowsGlyph(s, 32, 16, 'A', 14));
  EXPECT_EQ(At(s, 31, 16), 9);  // neighbours untouched
  EXPECT_EQ(At(s, 40, 16), 9);
  EXPECT_EQ(Cell(s, 3, 5), 'A');
  // Row 3, column 5 in a 40-column grid.
  EXPECT_EQ(s.textAttrs[2 * 40 + 4], 14);
  EXPECT_EQ(s.textRow, 3);
  EXPECT_EQ(s.textCol, 6);
}

TEST_F(TextTest, CursorMovesByWrappingAndNewlines) {
  struct Case {
    int row, col;
    std::string text;
    bool newline;
    int endRow, endCol;
  };
  // Filling column 40 moves the cursor to the next row at once. A newline straight after such a
  // wrap adds no second row, yet an empty text with a newline does move down, so column 1 alone
  // cannot tell the two apart. With 41 characters the last one sits on row 6 and the newline goes
  // on to row 7.
  const std::vector<Case> cases = {
      {1, 1, "AB", false, 1, 3},
      {1, 1, "AB", true, 2, 1},
      {1, 1, "", true, 2, 1},
      {1, 39, "XYZ", false, 2, 2},
      {1, 40, "X", false, 2, 1},
      {5, 1, std::string(40, 'x'), true, 6, 1},  // a full line moves down one row, not two
      {5, 1, std::string(41, 'x'), true, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + (c.newline ? " with newline" : ""));
    Screen screen;
    LocateText(screen, c.row, c.col);
    PrintText(screen, c.text, c.newline);
    EXPECT_EQ(screen.textRow, c.endRow);
    EXPECT_EQ(screen.textCol, c.endCol);
  }
  LocateText(s, 1, 39);
  PrintText(s, "XYZ", false);
  EXPECT_EQ(Cell(s, 1, 40), 'Y');
  EXPECT_EQ(Cell(s, 2, 1), 'Z');
  EXPECT_TRUE(ShowsGlyph(s, 0, 8, 'Z', 15));
}

TEST_F(TextTest, LocateClampsOntoTheGrid) {
  struct Case {
    int row, col, wantRow, wantCol;
  };
  // Row and column are clamped separately, as in {-5, 41}, where one is too low and the other too
  // high.
  const Case cases[] = {{0, 0, 1, 1}, {30, 50, 25, 40}, {-5, 41, 1, 40}, {12, 7, 12, 7}};
  for (const Case& c : cases) {
    LocateText(s, c.row, c.col);
    EXPECT_EQ(s.textRow, c.wantRow) << c.row;
    EXPECT_EQ(s.textCol, c.wantCol) << c.col;
  }
}

TEST_F(TextTest, NewlineOnTheLastRowScrollsCellsAndPixelsUp) {
  LocateText(s, 2, 1);
  PrintText(s, "TWO", false);
  // A pixel that belongs to no text. The scroll must carry it up 8 rows, from y = 10 to y = 2,
  // along with the glyphs.
  SetPixel(s, 300, 10, 40);
  LocateText(s, 25, 1);
  PrintText(s, "BOT", true);
  EXPECT_EQ(s.textRow, 25);
  EXPECT_EQ(s.textCol, 1);
  EXPECT_EQ(Cell(s, 1, 1), 'T');
  EXPECT_EQ(Cell(s, 24, 1), 'B');
  EXPECT_EQ(Cell(s, 25, 1), ' ');
  EXPECT_TRUE(ShowsGlyph(s, 0, 0, 'T', 15));
  // Row 24 begins at y = 23 * 8 = 184.
  EXPECT_TRUE(ShowsGlyph(s, 0, 184, 'B', 15));
  EXPECT_EQ(At(s, 300, 2), 40);
  EXPECT_EQ(At(s, 300, 10), 0);
  for (int y = 192; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(At(s, x, y), 0) << x << "," << y;
  }
  // Wrapping past the last cell of the screen scrolls too.
  LocateText(s, 25, 40);
  // X fills the last cell and the wrap scrolls the screen, so X ends up on row 24 and Y starts the
  // fresh row 25.
  PrintText(s, "XY", false);
  EXPECT_EQ(Cell(s, 24, 40), 'X');
  EXPECT_EQ(Cell(s, 25, 1), 'Y');
}

TEST_F(TextTest, GlyphsAreClippedToTheViewport) {
  FillBox(s, 0, 0, 319, 199, 9);
  // Twelve pixels wide: the first H fits, and the second, at x 8 to 15, is cut after its fourth
  // column.
  SetView(s, 0, 0, 11, 199);
  PrintText(s, "HH", false);
  ResetView(s);
  EXPECT_TRUE(ShowsGlyph(s, 0, 0, 'H', 15));
  const auto& glyph = Font8x8Glyph('H');
  for (int y = 0; y < 8; ++y) {
    for (int x = 8; x < 12; ++x) {
      int expected = (glyph[static_cast<size_t>(y)] & (0x80 >> (x - 8))) ? 15 : 0;
      EXPECT_EQ(At(s, x, y), expected) << x << "," << y;
    }
    for (int x = 12; x < 16; ++x) EXPECT_EQ(At(s, x, y), 9) << x << "," << y;
  }
  EXPECT_EQ(Cell(s, 1, 2), 'H');  // the cell is recorded even where it is not seen
}

TEST_F(TextTest, TextGoesToTheActivePage) {
  SetMode(s, 7);
  SetPages(s, 2, 0);
  SetTextColor(s, 31);  // sixteen colours: shown as 15
  PrintText(s, "M", false);
  EXPECT_TRUE(ShowsGlyph(s, 0, 0, 'M', 15));
  // Page 0 is the visible one; the text went to page 2, so it must still be blank.
  for (uint8_t p : s.pages[0]) ASSERT_EQ(p, 0);
}

TEST_F(TextTest, ModeZeroChangesOnlyTheCells) {
  SetMode(s, 0);
  SetTextColor(s, 31);
  LocateText(s, 1, 79);
  PrintText(s, "abc", false);
  EXPECT_EQ(Cell(s, 1, 80), 'b');
  EXPECT_EQ(Cell(s, 2, 1), 'c');
  // Index 79 is row 1, column 80. The attribute is stored already masked to sixteen colours, 31
  // becoming 15, while the text colour itself stays 31.
  EXPECT_EQ(s.textAttrs[79], 15);
  for (uint8_t p : s.pages[0]) ASSERT_EQ(p, 0);
  LocateText(s, 25, 1);
  PrintText(s, "end", true);
  EXPECT_EQ(Cell(s, 1, 80), ' ');  // row 1 scrolled away
  // The c that wrapped to row 2 moves up when the newline on row 25 scrolls.
  EXPECT_EQ(Cell(s, 1, 1), 'c');
}

TEST(Font8x8, EveryPrintableCharacterHasItsOwnInkedGlyph) {
  EXPECT_EQ(Font8x8Glyph(' '), (std::array<uint8_t, 8>{}));
  std::set<std::array<uint8_t, 8>> seen;
  for (int code = 33; code <= 126; ++code) {
    const auto& glyph = Font8x8Glyph(static_cast<unsigned char>(code));
    int ink = 0;
    bool rightColumnInked = false;
    for (uint8_t row : glyph) {
      ink += std::popcount(row);
      // Bit 0 is the rightmost column. Leaving it empty keeps neighbouring letters apart; the
      // underscore is exempt from this check.
      rightColumnInked |= (row & 1) != 0;
    }
    EXPECT_GT(ink, 0) << static_cast<char>(code);
    if (code != '_') {
      EXPECT_FALSE(rightColumnInked) << static_cast<char>(code) << " leaves no gap";
    }
    // The set refuses a glyph it already holds, so second is false when two characters share a
    // shape.
    EXPECT_TRUE(seen.insert(glyph).second) << static_cast<char>(code) << " repeats a glyph";
  }
}

// A cell shows its character only while its pixels still show it: a box drawn over one cell
// blanks that cell alone, whatever the colour; a clear by drawing blanks them all.
TEST(ShownCharacter, ACellDrawnOverShowsNothing) {
  Screen s;
  SetTextColor(s, 31);
  LocateText(s, 23, 12);
  PrintText(s, "Engine", false);
  EXPECT_EQ(ShownCharacter(s, 23, 12), 'E');
  EXPECT_EQ(ShownCharacter(s, 23, 17), 'e');
  // Column 15 starts at x = 14 * 8 = 112. The pixel is in the glyph's empty right column, so
  // setting it even in the text's own colour breaks the match.
  SetPixel(s, 112 + 7, 183, 31);  // one pixel of the fourth cell, in the text's own colour
  EXPECT_EQ(ShownCharacter(s, 23, 15), ' ');
  EXPECT_EQ(ShownCharacter(s, 23, 14), 'g');
  // Row 23 covers y 176 to 183. Filling it with the text's background colour removes the ink, and
  // the cells must then read as blank.
  FillBox(s, 0, 176, 319, 183, 0);
  for (int column = 12; column <= 17; ++column) EXPECT_EQ(ShownCharacter(s, 23, column), ' ');
  EXPECT_EQ(ShownCharacter(s, 0, 1), ' ') << "off the grid";
  EXPECT_EQ(ShownCharacter(s, 26, 1), ' ');
  SetMode(s, 0);
  // SetMode put the text cursor back at row 1, column 1, so no LocateText is needed.
  PrintText(s, "Hi", false);
  EXPECT_EQ(ShownCharacter(s, 1, 2), 'i') << "mode 0 shows its cells";
}

}  // namespace
}  // namespace tw
