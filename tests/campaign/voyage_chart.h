// For tests that sail the voyage's marker over the map by search: the sixteen sector views as
// the voyage's own ShowSector draws them, the marker's place on them, and its steps made by the
// voyage's own step rules (StepMarker) over those views.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "base/data_folder.h"
#include "campaign/voyage.h"
#include "display/screen.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw::test {

constexpr int kScreenW = 320;
constexpr int kScreenH = 200;
constexpr int kSectors = 16;

constexpr int kUpKey = 72;
constexpr int kLeftKey = 75;
constexpr int kRightKey = 77;
constexpr int kDownKey = 80;
constexpr std::array<int, 4> kArrowKeys = {kUpKey, kLeftKey, kRightKey, kDownKey};

struct Marker {
  int column;  // mapCol, 1..4
  int row;     // mapRow, 1..4
  int x;       // markerX on the sector view
  int y;       // markerY
  bool operator==(const Marker&) const = default;
  friend void PrintTo(const Marker& m, std::ostream* os) {
    *os << "sector " << m.column << "," << m.row << " at (" << m.x << ", " << m.y << ")";
  }
};

inline MarkerPlace PlaceOf(const Marker& m) {
  return {static_cast<float>(m.column), static_cast<float>(m.row), static_cast<float>(m.x),
          static_cast<float>(m.y)};
}
inline Marker MarkerAt(const MarkerPlace& p) {
  return {static_cast<int>(p.mapCol), static_cast<int>(p.mapRow), static_cast<int>(p.markerX),
          static_cast<int>(p.markerY)};
}

inline bool OnScreen(const Marker& m) {
  return m.column >= 1 && m.column <= 4 && m.row >= 1 && m.row <= 4 && m.x >= 0 && m.y >= 0 &&
         m.x < kScreenW && m.y < kScreenH;
}

inline int SectorIndex(int column, int row) {
  return (column - 1) * 4 + (row - 1);
}

// Each marker state's own index, for the searches' tables.
constexpr std::size_t kStateCount = static_cast<std::size_t>(kSectors * kScreenW * kScreenH);
inline std::size_t StateIndex(const Marker& m) {
  return static_cast<std::size_t>((SectorIndex(m.column, m.row) * kScreenH + m.y) * kScreenW + m.x);
}
inline Marker MarkerOfIndex(std::size_t i) {
  const int x = static_cast<int>(i % kScreenW);
  const int y = static_cast<int>(i / kScreenW % kScreenH);
  const int sector = static_cast<int>(i / (kScreenW * kScreenH));
  return {sector / 4 + 1, sector % 4 + 1, x, y};
}

// The sector views a search sails over, as ShowSector leaves them.
struct Chart {
  std::vector<std::vector<uint8_t>> sectors;  // column-major, SectorIndex

  // The colour at a pixel of a sector's view; -1 off the screen or off the map.
  int ColourAt(int column, int row, int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return -1;
    if (column < 1 || column > 4 || row < 1 || row > 4) return -1;
    return sectors[static_cast<std::size_t>(SectorIndex(column, row))]
                  [static_cast<std::size_t>(y * kScreenW + x)];
  }
  // The same, as the voyage's step rules ask for it.
  SectorColour Colours() const {
    return [this](float column, float row, float x, float y) {
      return ColourAt(static_cast<int>(column), static_cast<int>(row), static_cast<int>(x),
                      static_cast<int>(y));
    };
  }
};

// One arrow step of the marker by the voyage's own rules, on the chart's views; `last` holds
// the colour and the shape of the step before (only keys that are no arrow use them).
inline MarkerStep Step(const Chart& chart, const Marker& from, int code, const Voyage& last = {}) {
  return StepMarker(PlaceOf(from), code, last, chart.Colours());
}

// The sectors drawn by the game's own ShowSector from the map of these data files.
inline Chart DrawChart(const DataFolder& data) {
  Chart chart;
  FakeHost host;
  Game g{host, data};
  for (int column = 1; column <= 4; ++column) {
    for (int row = 1; row <= 4; ++row) {
      g.state.mapCol = static_cast<float>(column);
      g.state.mapRow = static_cast<float>(row);
      ShowSector(g);
      chart.sectors.push_back(g.screen.pages[static_cast<std::size_t>(g.screen.activePage)]);
    }
  }
  return chart;
}

}  // namespace tw::test
