// The navigation chart's picture that the clock tick redraws: the empty chart, the world frame
// anchored on the submarine, and the range from the submarine to a ship.
#include "game/chart_view.h"

#include <cmath>

#include "base/rounding.h"
#include "game/colours.h"
#include "game/game.h"
#include "state/ship_index.h"

namespace tw {

namespace {

constexpr int kFrameColour = 31;

// A mine is laid only when neither coordinate is 0.
bool Marked(float x, float y) {
  return x != 0 && y != 0;
}

}  // namespace

void DrawChart(Game& g, float clear) {
  if (clear == 1) {
    FillBox(g.screen, 5, 5, 315, 135, kSeaColour);
    DrawBox(g.screen, 4, 4, 316, 136, kFrameColour);
  }
  RecentreWorld(g);
}

void RecentreWorld(Game& g) {
  NoDelivery guard(g);
  GameState& st = g.state;
  const float dx = 750 - st.subX;
  const float dy = 400 - st.subY;
  for (size_t i = 1; i <= ShipsUpTo(st.shipCount); ++i) {
    st.shipX[i] += dx;
    st.shipY[i] += dy;
  }
  // A weapon is in flight unless both coordinates are 0 ...
  auto shiftWeapon = [&](float& x, float& y) {
    if (x != 0 || y != 0) {
      x += dx;
      y += dy;
    }
  };
  shiftWeapon(st.homingX, st.homingY);
  shiftWeapon(st.warheadX, st.warheadY);
  shiftWeapon(st.missileX, st.missileY);
  shiftWeapon(st.torpedoX, st.torpedoY);
  // ... but a mine is laid only when neither is.
  for (size_t k = 1; k <= MinesUpTo(st.mineCount); ++k) {
    if (Marked(st.mineX[k], st.mineY[k])) {
      st.mineX[k] += dx;
      st.mineY[k] += dy;
    }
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
  st.shipRange[slot] = 10 * static_cast<float>(Fix(std::sqrt(dx * dx + dy * dy)));
}

}  // namespace tw
