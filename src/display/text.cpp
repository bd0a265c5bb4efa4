// Character text on the 8x8 cell grid: cursor, colour, printing, wrapping and scrolling.
//
// Every byte of a text is one character cell (control codes too: they show as their glyph,
// blank for most). A cursor placed outside the grid is clamped onto it. A line that fills the
// last column wraps at once, and a newline ending that same text adds no second row, so a
// full-width line moves the cursor down one row only.
#include <algorithm>
#include <cstring>

#include "display/font8x8.h"
#include "display/screen.h"

namespace tw {

namespace {

constexpr int kCellSize = 8;

// Mode 0 is shown from the cells alone; the graphics modes draw each cell as well.
bool DrawsPixels(const Screen& s) {
  return s.mode != 0;
}

size_t CellIndex(const Screen& s, int row, int col) {
  return static_cast<size_t>((row - 1) * s.textCols + (col - 1));
}

void DrawCell(Screen& s, int row, int col, unsigned char code) {
  const auto& glyph = Font8x8Glyph(code);
  const uint8_t ink = static_cast<uint8_t>(MaskColour(s, s.textColour));
  const int x0 = (col - 1) * kCellSize;
  const int y0 = (row - 1) * kCellSize;
  const int xFrom = std::max(x0, s.viewX1);
  const int xTo = std::min(x0 + kCellSize - 1, s.viewX2);
  uint8_t* page = s.ActivePixels();
  for (int gy = 0; gy < kCellSize; ++gy) {
    const int y = y0 + gy;
    if (y < s.viewY1 || y > s.viewY2) continue;
    const unsigned bits = glyph[static_cast<size_t>(gy)];
    for (int x = xFrom; x <= xTo; ++x) {
      page[y * s.width + x] = (bits & (0x80u >> (x - x0))) ? ink : 0;
    }
  }
}

void ScrollUp(Screen& s) {
  const size_t rowCells = static_cast<size_t>(s.textCols);
  const size_t keptCells = rowCells * static_cast<size_t>(s.textRows - 1);
  std::memmove(s.textCells.data(), s.textCells.data() + rowCells, keptCells);
  std::memmove(s.textAttrs.data(), s.textAttrs.data() + rowCells, keptCells);
  std::fill_n(s.textCells.begin() + static_cast<std::ptrdiff_t>(keptCells), rowCells, ' ');
  std::fill_n(s.textAttrs.begin() + static_cast<std::ptrdiff_t>(keptCells), rowCells, 0);
  if (!DrawsPixels(s)) return;
  const size_t rowBytes = static_cast<size_t>(s.width);
  const size_t areaRows = static_cast<size_t>(std::min(s.textRows * kCellSize, s.height));
  uint8_t* page = s.ActivePixels();
  std::memmove(page, page + kCellSize * rowBytes, (areaRows - kCellSize) * rowBytes);
  std::memset(page + (areaRows - kCellSize) * rowBytes, 0, kCellSize * rowBytes);
}

void NextRow(Screen& s) {
  s.textCol = 1;
  if (s.textRow < s.textRows) {
    ++s.textRow;
  } else {
    ScrollUp(s);
  }
}

void PutCharacter(Screen& s, char c) {
  const size_t cell = CellIndex(s, s.textRow, s.textCol);
  s.textCells[cell] = c;
  s.textAttrs[cell] = static_cast<uint8_t>(MaskColour(s, s.textColour));
  if (DrawsPixels(s)) DrawCell(s, s.textRow, s.textCol, static_cast<unsigned char>(c));
}

}  // namespace

void LocateText(Screen& s, int row, int column) {
  s.textRow = std::clamp(row, 1, s.textRows);
  s.textCol = std::clamp(column, 1, s.textCols);
}

void SetTextColor(Screen& s, int colour) {
  s.textColour = colour;
}

char ShownCharacter(const Screen& s, int row, int column) {
  if (row < 1 || row > s.textRows || column < 1 || column > s.textCols) return ' ';
  const char c = s.textCells[CellIndex(s, row, column)];
  if (c == ' ' || !DrawsPixels(s)) return c;
  const int x0 = (column - 1) * kCellSize;
  const int y0 = (row - 1) * kCellSize;
  if (x0 + kCellSize > s.width || y0 + kCellSize > s.height) return ' ';
  const auto& glyph = Font8x8Glyph(static_cast<unsigned char>(c));
  const uint8_t ink = s.textAttrs[CellIndex(s, row, column)];
  const uint8_t* page = s.VisiblePixels();
  for (int gy = 0; gy < kCellSize; ++gy) {
    const unsigned bits = glyph[static_cast<size_t>(gy)];
    for (int gx = 0; gx < kCellSize; ++gx) {
      const uint8_t want = (bits & (0x80u >> gx)) ? ink : 0;
      if (page[(y0 + gy) * s.width + x0 + gx] != want) return ' ';
    }
  }
  return c;
}

void PrintText(Screen& s, std::string_view text, bool newline) {
  LocateText(s, s.textRow, s.textCol);
  bool justWrapped = false;
  for (char c : text) {
    PutCharacter(s, c);
    justWrapped = ++s.textCol > s.textCols;
    if (justWrapped) NextRow(s);
  }
  if (newline && !justWrapped) NextRow(s);
  s.Touch();
}

}  // namespace tw
