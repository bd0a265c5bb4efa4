// DrawMapBitmap: the 16-colour world map "map.bmp", any rectangle of it through a world window.
#include <algorithm>
#include <array>
#include <cmath>

#include "assets/map_file.h"
#include "assets/pictures.h"
#include "input/events.h"
#include "input/machine.h"
#include "state/flags.h"

namespace tw {

namespace {

struct MapColour {
  int index;
  long red;
  long green;
  long blue;
};

// The colours the map is drawn in unless the caller keeps its own palette. Every screen drawn
// on the map's palette (the briefing, the voyage, the port and its screens) takes its black
// from entry 0. The objective is yellow and the ports an orange red, both at least 3:1 against
// every sea and the land; 15, the port menu's highlighted option, is white, brighter than the
// options around it; 2 and 4, the voyage marker's outline and fill, are white and orange.
constexpr std::array<MapColour, 11> kMapColours = {{{0, 0, 0, 0},
                                                    {1, 0, 0, 45},
                                                    {2, 63, 63, 63},
                                                    {3, 0, 15, 0},
                                                    {4, 63, 40, 0},
                                                    {7, 15, 15, 0},
                                                    {8, 14, 14, 0},
                                                    {11, 63, 58, 0},
                                                    {12, 0, 0, 38},
                                                    {13, 63, 20, 12},
                                                    {15, 63, 63, 63}}};

void SetMapColours(Screen& s) {
  for (const MapColour& c : kMapColours) {
    SetPalette(s, c.index, c.blue * 65536 + c.green * 256 + c.red);
  }
}

// Each pixel is a box two map units square, high nibble first; its right and upper neighbours,
// drawn later, cover the overlap, so a magnified map has no gaps between its pixels. Only the
// bytes `bytes` (1-based) of the row are drawn: the others fall outside the view.
void DrawMapRow(Screen& s, std::span<const uint8_t> row, MapRowBytesShown bytes, int64_t mapY) {
  const double y = static_cast<double>(mapY);
  for (int64_t i = bytes.first; i <= bytes.last; ++i) {
    const uint8_t byte = row[static_cast<size_t>(i - 1)];
    const double x = 2.0 * static_cast<double>(i);
    FillBox(s, x, y, x + 1, y + 1, byte >> 4);
    FillBox(s, x + 1, y, x + 2, y + 1, byte & 15);
  }
}

// Rows run bottom-up, each drawn at its map y when it lies within y1..y2; the rows above y2 are
// passed over and those below y1 never read. The file's end ends the rows, so a short or lying
// file draws only the bytes it has.
void DrawMapRows(Screen& s, std::span<const uint8_t> file, const MapLayout& layout, float y1,
                 float y2) {
  const MapRowBytesShown shown = MapBytesInView(s, layout.drawnBytes);
  int64_t row = layout.bottomRow;
  for (size_t at = layout.dataStart; at < file.size() && static_cast<double>(row) >= y1; --row) {
    const size_t got = static_cast<size_t>(
        std::min<int64_t>(layout.rowBytes, static_cast<int64_t>(file.size() - at)));
    if (static_cast<double>(row) <= y2) {
      const MapRowBytesShown bytes{shown.first, std::min(shown.last, static_cast<int64_t>(got))};
      DrawMapRow(s, file.subspan(at, got), bytes, row);
    }
    at += got;
  }
}

}  // namespace

MapRowBytesShown MapBytesInView(const Screen& s, int64_t drawnBytes) {
  // Byte i covers map x 2i to 2i + 2, which the window puts at view x 2ai + b to 2a(i + 1) + b.
  // Four pixels of margin leave the rounding of the boxes' edges to FillBox's clipping.
  const double b = ToViewX(s, 0);
  const double a = ToViewX(s, 1) - b;
  const double lowEdge = -4;
  const double highEdge = s.viewX2 - s.viewX1 + 4;
  MapRowBytesShown all{1, drawnBytes};
  if (!std::isfinite(a) || !std::isfinite(b) || a == 0) return all;
  const double fromLow = (lowEdge - b) / (2 * a);
  const double fromHigh = (highEdge - b) / (2 * a);
  const double first = a > 0 ? fromLow - 1 : fromHigh - 1;
  const double last = a > 0 ? fromHigh : fromLow;
  const double limit = static_cast<double>(std::max<int64_t>(drawnBytes, 0)) + 1;
  return {std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::clamp(first, 0.0, limit)))),
          std::min<int64_t>(drawnBytes,
                            static_cast<int64_t>(std::floor(std::clamp(last, 0.0, limit))))};
}

void DrawMapBitmap(Machine& g, float x1, float y1, float x2, float y2) {
  NoDelivery guard(g);
  Screen& s = g.screen;
  SetWindow(s, x1, y1, x2, y2);
  const std::optional<std::vector<uint8_t>> file = g.data.Read(kMapFileName, kMapFileMaxBytes);
  if (!IsOn(g.state.keepPalette)) SetMapColours(s);
  g.state.keepPalette = kOff;
  if (file) {
    if (const std::optional<MapLayout> layout = MapLayoutOf(*file)) {
      DrawMapRows(s, *file, *layout, y1, y2);
    }
  }
  ResetWindow(s);
}

void DrawWorldMap(Machine& g) {
  DrawMapBitmap(g, 0, 0, 319, 199);
}

}  // namespace tw
