// The navigation chart's picture that the clock tick redraws: the empty chart, the world frame
// anchored on the submarine, and the range from the submarine to a ship.
#include "game/chart_view.h"

#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "display/screen.h"
#include "game/colours.h"
#include "game/game.h"
#include "state/sea_area.h"
#include "state/ship_index.h"

namespace tw {

namespace {

constexpr int kFrameColour = 31;

// The bounds are inclusive, so the frame's own pixels at 4 and 316 across, or 4 and 136 down,
// count as off the sea.
bool OnChartSea(int x, int y) {
  return x >= kChartSeaLeft && x <= kChartSeaRight && y >= kChartSeaTop && y <= kChartSeaBottom;
}

// Far enough from any pixel that a rounded coordinate stays an int.
int NearestPixel(double v) {
  return static_cast<int>(std::clamp(RoundHalfEven(v), int64_t{-100000}, int64_t{100000}));
}

}  // namespace

ChartSeaOnly::ChartSeaOnly(Screen& s, double x, double y, int reach) : screen_(s) {
  const int cx = NearestPixel(x);
  const int cy = NearestPixel(y);
  // The square is cut to the screen so that every offset saved below lies inside the page; one
  // wholly off the screen leaves the loops nothing to visit.
  const int x1 = std::max(cx - reach, 0);
  const int x2 = std::min(cx + reach, s.width - 1);
  const int y1 = std::max(cy - reach, 0);
  const int y2 = std::min(cy + reach, s.height - 1);
  // The sea is a rectangle, so two opposite corners on it put the whole square on it and nothing
  // needs saving.
  if (OnChartSea(x1, y1) && OnChartSea(x2, y2)) return;
  const uint8_t* page = s.ActivePixels();
  for (int py = y1; py <= y2; ++py) {
    for (int px = x1; px <= x2; ++px) {
      if (OnChartSea(px, py)) continue;
      const int offset = py * s.width + px;
      saved_.push_back({offset, page[offset]});
    }
  }
}

// The offsets go back into whichever page is active now, so the active page must not change during
// the object's life.
ChartSeaOnly::~ChartSeaOnly() {
  if (saved_.empty()) return;
  uint8_t* page = screen_.ActivePixels();
  for (const Saved& p : saved_) page[p.offset] = p.colour;
  screen_.Touch();
}

namespace {

constexpr float kFrameBefore = 3;  // the target's frame, from its ship's pixel
constexpr float kFrameAfter = 2;

}  // namespace

void DrawVesselMarker(Screen& s, float x, float y, int colour) {
  const float px = ChartPixel(x);
  const float py = ChartPixel(y);
  // Must stay a named local: it has to outlive the drawing call. With px = 5 the box covers
  // columns 4 and 5, and column 4 gets its frame pixels back on return.
  ChartSeaOnly clip(s, px, py, kMarkerReach);
  FillBox(s, px - 1, py - 1, px, py, colour);
}

void DrawTargetFrame(Screen& s, float x, float y, int colour) {
  const float px = ChartPixel(x);
  const float py = ChartPixel(y);
  ChartSeaOnly clip(s, px, py, kMarkerReach);
  DrawBox(s, px - kFrameBefore, py - kFrameBefore, px + kFrameAfter, py + kFrameAfter, colour);
}

// Uses the same offsets as DrawTargetFrame, so the two must change together: a ship at pixel 100
// is hit from 97 to 102.
bool InTargetFrame(float x, float y, float px, float py) {
  const float fx = ChartPixel(x);
  const float fy = ChartPixel(y);
  return fx - kFrameBefore <= px && px <= fx + kFrameAfter && fy - kFrameBefore <= py &&
         py <= fy + kFrameAfter;
}

void DrawChart(Game& g, float clear) {
  if (clear == kRepaintChart) {
    FillBox(g.screen, kChartSeaLeft, kChartSeaTop, kChartSeaRight, kChartSeaBottom, kSeaColour);
    DrawBox(g.screen, kChartSeaLeft - 1, kChartSeaTop - 1, kChartSeaRight + 1, kChartSeaBottom + 1,
            kFrameColour);
  }
  RecentreWorld(g);
}

void RecentreWorld(Game& g) {
  NoDelivery guard(g);
  GameState& st = g.state;
  // The shift is taken once, before anything moves. With the submarine at (760, 390) it is (-10,
  // 10), and a ship at (800, 400) goes to (790, 410), still 40 and 10 away.
  const float dx = 750 - st.subX;
  const float dy = 400 - st.subY;
  for (size_t i = 1; i <= ShipsUpTo(st.shipCount); ++i) {
    st.shipX[i] += dx;
    st.shipY[i] += dy;
  }
  for (const FlyingWeapon& weapon : kFlyingWeapons) {
    if (!InFlight(st, weapon)) continue;
    st.*weapon.x += dx;
    st.*weapon.y += dy;
  }
  for (size_t k = 1; k <= MinesUpTo(st.mineCount); ++k) {
    if (!MineLaid(st, k)) continue;
    st.mineX[k] += dx;
    st.mineY[k] += dy;
  }
  st.subX = 750;
  st.subY = 400;
}

void ComputeRange(Game& g, float i) {
  NoDelivery guard(g);
  GameState& st = g.state;
  const size_t slot = ShipSlot(i);
  if (slot == 0) return;
  const float dx = st.shipX[slot] - st.subX;
  const float dy = st.shipY[slot] - st.subY;
  // Truncation comes before the scaling: offsets of 30 and 41 give 50.8, hence 500. The sea view
  // relies on these multiples of 10, as a range of 157.5 would collapse its window's height.
  st.shipRange[slot] = 10 * static_cast<float>(Fix(std::sqrt(dx * dx + dy * dy)));
}

}  // namespace tw
