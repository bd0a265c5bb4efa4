// DrawMapBitmap: the 16-colour world map "map.bmp", any rectangle of it through a world window.
#include <algorithm>
#include <array>

#include "assets/pictures.h"
#include "base/file_bytes.h"
#include "input/events.h"
#include "input/machine.h"

namespace tw {

namespace {

constexpr char kMapFileName[] = "map.bmp";
constexpr size_t kHeadersSize = 54;
constexpr size_t kDataOffsetAt = 10;
constexpr size_t kWidthAt = 18;
constexpr size_t kHeightAt = 22;

struct MapColour {
  int index;
  long red;
  long green;
  long blue;
};

// The colours the map is drawn in unless the caller keeps its own palette.
constexpr std::array<MapColour, 9> kMapColours = {{{0, 5, 5, 0},
                                                   {1, 0, 0, 45},
                                                   {3, 0, 15, 0},
                                                   {7, 15, 15, 0},
                                                   {8, 14, 14, 0},
                                                   {11, 0, 0, 43},
                                                   {12, 0, 0, 38},
                                                   {13, 45, 0, 0},
                                                   {15, 40, 40, 0}}};

void SetMapColours(Screen& s) {
  for (const MapColour& c : kMapColours) {
    SetPalette(s, c.index, c.blue * 65536 + c.green * 256 + c.red);
  }
}

// What the headers say about the pixel rows, in the widths the arithmetic needs.
struct MapLayout {
  size_t dataStart = 0;    // first byte of the bottom row
  int64_t rowBytes = 0;    // bytes a row takes in the file, padding included
  int64_t drawnBytes = 0;  // bytes of a row that hold pixels to draw (two a byte)
  int64_t bottomRow = 0;   // map y of the first row stored
};

// nullopt for a file too short for its headers or a width that gives rows of no bytes.
std::optional<MapLayout> LayoutOf(std::span<const uint8_t> file) {
  if (file.size() < kHeadersSize) return std::nullopt;
  const int64_t width = LoadI32(file, kWidthAt);
  MapLayout layout;
  // An offset inside the headers starts the rows right after them: those bytes are read.
  layout.dataStart = std::max<size_t>(LoadU32(file, kDataOffsetAt), kHeadersSize);
  layout.rowBytes = (((width - 1) | 7) + 1) / 2;
  layout.drawnBytes = width / 2;
  layout.bottomRow = LoadI16(file, kHeightAt);  // the low 16 bits, as a signed integer
  if (layout.rowBytes <= 0) return std::nullopt;
  return layout;
}

// Each pixel is a box two map units square, high nibble first; its right and upper neighbours,
// drawn later, cover the overlap, so a magnified map has no gaps between its pixels.
void DrawMapRow(Screen& s, std::span<const uint8_t> bytes, int64_t row) {
  const double y = static_cast<double>(row);
  for (size_t i = 1; i <= bytes.size(); ++i) {
    const uint8_t byte = bytes[i - 1];
    const double x = 2.0 * static_cast<double>(i);
    FillBox(s, x, y, x + 1, y + 1, byte >> 4);
    FillBox(s, x + 1, y, x + 2, y + 1, byte & 15);
  }
}

// Rows run bottom-up, each drawn at its map y when it lies within y1..y2. The file's end
// ends the rows, so a short or lying file draws only the bytes it has.
void DrawMapRows(Screen& s, std::span<const uint8_t> file, const MapLayout& layout, float y1,
                 float y2) {
  int64_t row = layout.bottomRow;
  for (size_t at = layout.dataStart; at < file.size(); --row) {
    const size_t got = static_cast<size_t>(
        std::min<int64_t>(layout.rowBytes, static_cast<int64_t>(file.size() - at)));
    if (y1 <= static_cast<double>(row) && static_cast<double>(row) <= y2) {
      const size_t drawn =
          static_cast<size_t>(std::clamp<int64_t>(layout.drawnBytes, 0, static_cast<int64_t>(got)));
      DrawMapRow(s, file.subspan(at, drawn), row);
    }
    at += got;
  }
}

}  // namespace

void DrawMapBitmap(Machine& g, float x1, float y1, float x2, float y2) {
  NoDelivery guard(g);
  Screen& s = g.screen;
  SetWindow(s, x1, y1, x2, y2);
  const std::optional<std::vector<uint8_t>> file = ReadWholeFile(kMapFileName);
  if (g.state.keepPalette == 0) SetMapColours(s);
  g.state.keepPalette = 0;
  if (file) {
    if (const std::optional<MapLayout> layout = LayoutOf(*file)) {
      DrawMapRows(s, *file, *layout, y1, y2);
    }
  }
  ResetWindow(s);
}

void DrawWorldMap(Machine& g) {
  DrawMapBitmap(g, 0, 0, 319, 199);
}

}  // namespace tw
