// For tests that sail the voyage's marker over the map by search: the sixteen sector views as
// the voyage shows them, the marker's place on them, its four arrow steps and its sector
// changes, as the voyage makes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/pictures.h"
#include "base/data_folder.h"
#include "display/screen.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw::test {

constexpr int kScreenW = 320;
constexpr int kScreenH = 200;
constexpr int kSectors = 16;

struct Marker {
  int column;  // mapCol, 1..4
  int row;     // mapRow, 1..4
  int x;       // markerX on the sector view
  int y;       // markerY
};

// The four arrow keys' steps: the key's code, the move, then the point whose colour decides.
struct ArrowStep {
  int code;
  int dx;
  int dy;
  int lookX;
  int lookY;
};
constexpr std::array<ArrowStep, 4> kArrowSteps = {
    {{72, 0, -2, 0, -10}, {75, -2, 0, -13, 0}, {77, 2, 0, 13, 0}, {80, 0, 2, 0, 10}}};

// The sector changes, in the voyage's order, each seeing the ones before.
inline void ChangeSector(Marker& m) {
  if (m.row < 4 && m.y > 180) {
    m.y = 20;
    ++m.row;
  }
  if (m.row > 1 && m.y < 20) {
    m.y = 175;
    --m.row;
  }
  if (m.column > 1 && m.x < 20) {
    m.x = 300;
    --m.column;
  }
  if (m.column < 4 && m.x > 300) {
    m.x = 29;
    ++m.column;
  }
}

inline bool OnScreen(const Marker& m) {
  return m.x >= 0 && m.y >= 0 && m.x < kScreenW && m.y < kScreenH;
}

inline int SectorIndex(int column, int row) {
  return (column - 1) * 4 + (row - 1);
}

// Each marker state's own index, for the searches' tables.
inline std::size_t StateIndex(const Marker& m) {
  return static_cast<std::size_t>((SectorIndex(m.column, m.row) * kScreenH + m.y) * kScreenW +
                                  m.x);
}

// The sector views a search sails over, as ShowSector leaves them.
struct Chart {
  std::vector<std::vector<uint8_t>> sectors;  // column-major, SectorIndex

  // The colour at a pixel of the marker's sector; -1 off the screen.
  int ColourAt(int column, int row, int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return -1;
    return sectors[static_cast<std::size_t>(SectorIndex(column, row))]
                  [static_cast<std::size_t>(y * kScreenW + x)];
  }
};

// The sectors drawn through the game's own map routine from the map of these data files:
// cleared, then the 80 x 50 map rectangle of the sector magnified onto the whole screen.
inline Chart DrawChart(const DataFolder& data) {
  Chart chart;
  FakeHost host;
  Game g{host, data};
  for (int column = 1; column <= 4; ++column) {
    for (int row = 1; row <= 4; ++row) {
      const float x0 = 80.0f * static_cast<float>(column) - 80;
      const float y0 = 50.0f * static_cast<float>(row) - 50;
      FillBox(g.screen, 0, 0, 319, 199, 0);
      DrawMapBitmap(g, x0, y0, x0 + 80, y0 + 50);
      chart.sectors.push_back(g.screen.pages[static_cast<std::size_t>(g.screen.activePage)]);
    }
  }
  return chart;
}

}  // namespace tw::test
