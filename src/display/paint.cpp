// PaintArea: the boundary fill, with one colour or a tile of row colours, painted a whole
// horizontal run at a time from an explicit list of seeds (no recursion).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "display/screen.h"

namespace tw {

namespace {

// Columns x1..x2 of row y.
struct Span {
  int y;
  int x1;
  int x2;
};

// A stretch of a run still to paint (found from the run `from` in the row above or below),
// and that run: it is painted already, so looking back at its row is only needed beyond its
// ends.
struct Seed {
  Span stretch;
  Span from;
};

// The viewport being filled. A run is a maximal stretch of a row between border pixels (or the
// viewport's edges); runs are always painted whole, so one visited bit tells for the whole run.
// The visited map is needed because pixels of the paint colour do not stop the fill.
struct Fill {
  uint8_t* pixels;  // the viewport's top-left pixel
  int stride;
  int width;
  int height;
  uint8_t border;
  std::vector<uint8_t> rowColours;  // the tile's colour for each viewport row
  int visitedStride;                // 64-bit words per row of the visited map
  std::vector<uint64_t> visited;    // one bit per pixel
  std::vector<Seed> seeds;

  uint8_t* Row(int y) { return pixels + static_cast<ptrdiff_t>(y) * stride; }
  uint64_t* Visited(int y) { return visited.data() + static_cast<ptrdiff_t>(y) * visitedStride; }
  static bool Seen(const uint64_t* seen, int x) { return (seen[x >> 6] >> (x & 63)) & 1; }

  static void MarkSeen(uint64_t* seen, int x1, int x2) {
    int first = x1 >> 6;
    int last = x2 >> 6;
    uint64_t head = ~uint64_t{0} << (x1 & 63);
    uint64_t tail = ~uint64_t{0} >> (63 - (x2 & 63));
    if (first == last) {
      seen[first] |= head & tail;
      return;
    }
    seen[first] |= head;
    for (int w = first + 1; w < last; ++w) seen[w] = ~uint64_t{0};
    seen[last] |= tail;
  }

  // Offers a seed for every unvisited run of row y that touches columns x1..x2.
  void SeedRuns(int y, int x1, int x2, const Span& from) {
    const uint8_t* row = Row(y);
    const uint64_t* seen = Visited(y);
    int x = x1;
    while (x <= x2) {
      while (x <= x2 && row[x] == border) ++x;
      if (x > x2) break;
      const void* hit = std::memchr(row + x, border, static_cast<size_t>(x2 - x + 1));
      int end = hit ? static_cast<int>(static_cast<const uint8_t*>(hit) - row) - 1 : x2;
      if (!Seen(seen, x)) seeds.push_back({{y, x, end}, from});
      x = end + 2;
    }
  }

  // Seeds row y from the run just painted, skipping the part under the run it came from.
  void SeedNeighbour(int y, const Span& painted, const Span& cameFrom) {
    if (y != cameFrom.y) {
      SeedRuns(y, painted.x1, painted.x2, painted);
      return;
    }
    SeedRuns(y, painted.x1, std::min(painted.x2, cameFrom.x1 - 1), painted);
    SeedRuns(y, std::max(painted.x1, cameFrom.x2 + 1), painted.x2, painted);
  }

  // Paints the run holding the seed's stretch unless it is painted already, then seeds the
  // neighbouring rows.
  void PaintRun(const Seed& seed) {
    int y = seed.stretch.y;
    uint8_t* row = Row(y);
    uint64_t* seen = Visited(y);
    if (Seen(seen, seed.stretch.x1)) return;
    int x1 = seed.stretch.x1;
    while (x1 > 0 && row[x1 - 1] != border) --x1;
    int x2 = seed.stretch.x2;
    if (x2 + 1 < width && row[x2 + 1] != border) {
      const void* hit = std::memchr(row + x2 + 1, border, static_cast<size_t>(width - x2 - 1));
      x2 = hit ? static_cast<int>(static_cast<const uint8_t*>(hit) - row) - 1 : width - 1;
    }
    size_t length = static_cast<size_t>(x2 - x1 + 1);
    std::memset(row + x1, rowColours[static_cast<size_t>(y)], length);
    MarkSeen(seen, x1, x2);
    Span painted{y, x1, x2};
    if (y > 0) SeedNeighbour(y - 1, painted, seed.from);
    if (y < height - 1) SeedNeighbour(y + 1, painted, seed.from);
  }

  void Run(int x, int y) {
    seeds.reserve(64);
    seeds.push_back({Span{y, x, x}, Span{-1, 0, -1}});
    while (!seeds.empty()) {
      Seed seed = seeds.back();
      seeds.pop_back();
      PaintRun(seed);
    }
  }
};

void FillFrom(Screen& s, Pixel start, std::span<const uint8_t> tile, int border) {
  if (tile.empty() || !InView(s, start.x, start.y)) return;

  Fill fill;
  fill.stride = s.width;
  fill.pixels = s.ActivePixels() + s.viewY1 * s.width + s.viewX1;
  fill.width = s.viewX2 - s.viewX1 + 1;
  fill.height = s.viewY2 - s.viewY1 + 1;
  fill.border = static_cast<uint8_t>(MaskColour(s, border));
  if (fill.Row(start.y)[start.x] == fill.border) return;
  // Tile rows follow the screen's rows, not the viewport's.
  fill.rowColours.resize(static_cast<size_t>(fill.height));
  size_t tileRow = static_cast<size_t>(s.viewY1) % tile.size();
  for (uint8_t& c : fill.rowColours) {
    c = static_cast<uint8_t>(MaskColour(s, tile[tileRow]));
    if (++tileRow == tile.size()) tileRow = 0;
  }
  fill.visitedStride = (fill.width + 63) / 64;
  fill.visited.assign(static_cast<size_t>(fill.visitedStride) * static_cast<size_t>(fill.height),
                      0);
  fill.Run(start.x, start.y);
}

void PaintFrom(Screen& s, double x, double y, std::span<const uint8_t> tile, int border) {
  FillFrom(s, ToViewPixel(s, x, y), tile, border);
  s.cursorX = ToViewX(s, x);
  s.cursorY = ToViewY(s, y);
  s.Touch();
}

}  // namespace

void PaintArea(Screen& s, double x, double y, int paint, int border) {
  const uint8_t colour = static_cast<uint8_t>(MaskColour(s, paint));
  PaintFrom(s, x, y, std::span<const uint8_t>(&colour, 1), border);
}

void PaintArea(Screen& s, double x, double y, std::span<const uint8_t> tile, int border) {
  PaintFrom(s, x, y, tile, border);
}

}  // namespace tw
