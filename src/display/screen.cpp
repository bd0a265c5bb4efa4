// Modes, palette, viewport, world window and pages.
#include "display/screen.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tw {

namespace {

struct ModeShape {
  int width;
  int height;
  int colours;
  int pages;
  int textCols;
};

ModeShape ShapeOf(int mode) {
  switch (mode) {
    case 13:
      return {320, 200, 256, 1, 40};
    case 7:
      return {320, 200, 16, 8, 40};
    case 12:
      return {640, 480, 16, 1, 80};
    case 0:
      return {640, 200, 16, 1, 80};  // 80 x 25 cells of 8 x 8 pixels
    default:
      throw std::invalid_argument("SetMode: unsupported mode " + std::to_string(mode));
  }
}

// Bounds are 0-based and inclusive, unlike the 1-based text cursor; the caller must keep them
// inside the grid.
void ClearTextCells(Screen& s, int row1, int col1, int row2, int col2) {
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) {
      s.textCells[static_cast<size_t>(r * s.textCols + c)] = ' ';
      s.textAttrs[static_cast<size_t>(r * s.textCols + c)] = 0;
    }
  }
}

}  // namespace

// The field defaults leave the page and cell vectors empty; SetMode gives them their storage.
Screen::Screen() {
  SetMode(*this, 13);
}

void SetMode(Screen& s, int mode) {
  // Looked up before anything is assigned, so an unsupported mode throws with the screen
  // unchanged.
  ModeShape shape = ShapeOf(mode);
  s.mode = mode;
  s.width = shape.width;
  s.height = shape.height;
  s.colourCount = shape.colours;
  s.pageCount = shape.pages;
  for (int p = 0; p < kMaxPages; ++p) {
    std::vector<uint8_t>& page = s.pages[static_cast<size_t>(p)];
    if (p < shape.pages) {
      page.assign(static_cast<size_t>(shape.width * shape.height), 0);
    } else {
      // clear() alone would keep the capacity; shrink_to_fit() asks for the memory back.
      page.clear();
      page.shrink_to_fit();
    }
  }
  s.activePage = 0;
  s.visiblePage = 0;
  // Reads colourCount, so it has to come after the assignment above.
  ResetPalette(s);
  s.viewX1 = 0;
  s.viewY1 = 0;
  s.viewX2 = shape.width - 1;
  s.viewY2 = shape.height - 1;
  s.windowOn = false;
  s.cursorX = shape.width / 2;
  s.cursorY = shape.height / 2;
  // The text colour and the macro language's colour, scale and angle carry over a mode change.
  s.textRows = 25;
  s.textCols = shape.textCols;
  s.textRow = 1;
  s.textCol = 1;
  s.textCells.assign(static_cast<size_t>(s.textRows * s.textCols), ' ');
  s.textAttrs.assign(static_cast<size_t>(s.textRows * s.textCols), 0);
  s.Touch();
}

// Clears only the viewport, and only on the active page; the graphics cursor stays where it is.
void ClearScreen(Screen& s) {
  uint8_t* px = s.ActivePixels();
  for (int y = s.viewY1; y <= s.viewY2; ++y) {
    std::memset(px + y * s.width + s.viewX1, 0, static_cast<size_t>(s.viewX2 - s.viewX1 + 1));
  }
  // Text cells lying wholly inside the cleared area are forgotten too.
  int col1 = (s.viewX1 + 7) / 8;
  // First cells round up and last cells round down. A viewport spanning x 4..20 gives col1 = 11 /
  // 8 = 1 and col2 = 21 / 8 - 1 = 1, so only the cell at pixels 8..15 is cleared. The min() caps
  // matter in mode 12, whose 480 pixel rows reach below the 25 text rows.
  int row1 = (s.viewY1 + 7) / 8;
  int col2 = std::min((s.viewX2 + 1) / 8 - 1, s.textCols - 1);
  int row2 = std::min((s.viewY2 + 1) / 8 - 1, s.textRows - 1);
  // An area too small to hold a whole cell gives an empty range: x 4..10 yields col1 = 1, col2 =
  // 0.
  if (col1 <= col2 && row1 <= row2) ClearTextCells(s, row1, col1, row2, col2);
  s.textRow = 1;
  s.textCol = 1;
  s.Touch();
}

// Each component keeps the low 6 bits of its byte, so 0x0A1F3F stores red 63, green 31, blue 10.
// An index outside the mode's colours is ignored.
void SetPalette(Screen& s, int index, long value) {
  if (index < 0 || index >= s.colourCount) return;
  Rgb6& e = s.palette[static_cast<size_t>(index)];
  e.r = static_cast<uint8_t>(value & 63);
  e.g = static_cast<uint8_t>((value >> 8) & 63);
  e.b = static_cast<uint8_t>((value >> 16) & 63);
  s.Touch();
}

void ResetPalette(Screen& s) {
  s.palette = kDefaultPalette256;
  // The 16-colour modes keep the first 16 defaults and black out the rest.
  if (s.colourCount == 16) {
    for (size_t i = 16; i < s.palette.size(); ++i) s.palette[i] = Rgb6{};
  }
  s.Touch();
}

// Takes components in threes, red first; an incomplete last group changes only the components it
// has. Six values from start 255 set entries 255 and 0, whatever the mode's colour count.
void WriteDac(Screen& s, int start, std::span<const int> components) {
  // Registers auto-increment and wrap past the last entry, as the hardware's index does.
  int index = start & 255;
  for (size_t i = 0; i < components.size(); i += 3) {
    Rgb6& e = s.palette[static_cast<size_t>(index)];
    e.r = static_cast<uint8_t>(components[i] & 63);
    if (i + 1 < components.size()) e.g = static_cast<uint8_t>(components[i + 1] & 63);
    if (i + 2 < components.size()) e.b = static_cast<uint8_t>(components[i + 2] & 63);
    index = (index + 1) & 255;
  }
  s.Touch();
}

// Corners may come in either order and are clamped to the screen, so x 400..500 on a 320-pixel
// screen becomes the single column 319.
void SetView(Screen& s, int x1, int y1, int x2, int y2, std::optional<int> fill,
             std::optional<int> border) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::clamp(x1, 0, s.width - 1);
  x2 = std::clamp(x2, 0, s.width - 1);
  y1 = std::clamp(y1, 0, s.height - 1);
  y2 = std::clamp(y2, 0, s.height - 1);
  if (border) {
    // The frame lies just outside the new viewport, so it is drawn on the whole screen.
    ResetView(s);
    bool saved = s.windowOn;
    // DrawBox accepts world coordinates, so the window is switched off to have these corners taken
    // as pixels.
    s.windowOn = false;
    DrawBox(s, x1 - 1, y1 - 1, x2 + 1, y2 + 1, *border);
    s.windowOn = saved;
  }
  // Stored after the frame is drawn, because ResetView above overwrites these fields.
  s.viewX1 = x1;
  s.viewY1 = y1;
  s.viewX2 = x2;
  s.viewY2 = y2;
  if (fill) {
    uint8_t c = static_cast<uint8_t>(MaskColour(s, *fill));
    uint8_t* px = s.ActivePixels();
    for (int y = y1; y <= y2; ++y) {
      std::memset(px + y * s.width + x1, c, static_cast<size_t>(x2 - x1 + 1));
    }
  }
  s.Touch();
}

// Changes no pixels, hence no Touch(); the world window is left as it is.
void ResetView(Screen& s) {
  s.viewX1 = 0;
  s.viewY1 = 0;
  s.viewX2 = s.width - 1;
  s.viewY2 = s.height - 1;
}

// A flat window throws before any field changes, so the previous window stays in force.
void SetWindow(Screen& s, double wx1, double wy1, double wx2, double wy2) {
  if (wx1 == wx2 || wy1 == wy2) {
    throw std::invalid_argument(
        "SetWindow: a world window needs two different x and two "
        "different y coordinates");
  }
  s.windowOn = true;
  s.winX1 = std::min(wx1, wx2);
  s.winX2 = std::max(wx1, wx2);
  s.winY1 = std::min(wy1, wy2);
  s.winY2 = std::max(wy1, wy2);
}

void ResetWindow(Screen& s) {
  s.windowOn = false;
}

// Each page number is checked on its own, and one out of range keeps the current page: (-1, 2) in
// mode 7 changes only the visible page.
void SetPages(Screen& s, int active, int visible) {
  if (active >= 0 && active < s.pageCount) s.activePage = active;
  if (visible >= 0 && visible < s.pageCount && visible != s.visiblePage) {
    s.visiblePage = visible;
  }
  s.Touch();
}

// Copies pixels only; the text cells are one grid shared by all pages.
void CopyPage(Screen& s, int from, int to) {
  if (from < 0 || from >= s.pageCount || to < 0 || to >= s.pageCount || from == to) return;
  s.pages[static_cast<size_t>(to)] = s.pages[static_cast<size_t>(from)];
  s.Touch();
}

}  // namespace tw
