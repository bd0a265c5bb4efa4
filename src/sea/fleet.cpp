// The enemy convoy of a leg: every ship's draws in their fixed order, gathered on the lead ship.
#include "sea/fleet.h"

#include "base/rounding.h"
#include "game/chart_view.h"
#include "game/game.h"
#include "input/events.h"
#include "state/flags.h"

namespace tw {

namespace {

constexpr float kNearestLeadRange = 2000;  // metres

// int(r * n): a whole number 0..n - 1, computed in single precision like every game value.
float Pick(float r, float n) {
  return static_cast<float>(Int(r * n));
}

void PlaceLeadShip(Game& g, const std::function<float()>& draw) {
  GameState& s = g.state;
  for (int tries = 0;; ++tries) {
    s.shipX[1] = Pick(draw(), 275) * 5 + 100;
    s.shipY[1] = Pick(draw(), 95) * 5 + 100;
    ComputeRange(g, 1);
    if (s.shipRange[1] >= kNearestLeadRange || tries >= kMaxFleetRedraws) return;
  }
}

bool PositionTaken(const GameState& s, size_t i, float x, float y) {
  for (size_t j = 1; j < i; ++j) {
    if (s.shipX[j] == x && s.shipY[j] == y) return true;
  }
  return false;
}

// Ship i (2..5) somewhere within 50 units of the lead ship, on a position nobody holds yet.
void PlaceEscort(Game& g, size_t i, const std::function<float()>& draw) {
  GameState& s = g.state;
  for (int tries = 0;; ++tries) {
    float x = s.shipX[1] - (Pick(draw(), 20) * 5 - 50);
    float y = s.shipY[1] - (Pick(draw(), 20) * 5 - 50);
    s.shipX[i] = x;
    s.shipY[i] = y;
    s.shipHeading[i] = s.shipHeading[1];
    s.shipType[i] = Pick(draw(), 4) + 1;
    s.shipAlert[i] = kShipCalm;
    s.shipStatus[i] = 0;
    s.shipSpeed[i] = static_cast<float>(Int(draw() * (6 - s.shipType[i]) + 1)) * 5;
    if (!PositionTaken(s, i, x, y) || tries >= kMaxFleetRedraws) return;
  }
}

}  // namespace

float LeadHeading(float x, float y, float r) {
  const bool west = x < 775;
  const bool north = y < 325;
  if (north && west) return Pick(r, 3) + 2;
  if (!north && west) return Pick(r, 3) + 4;
  if (!north) return Pick(r, 3) + 6;
  // North-east: the draw gives 1, 2 or 3, and 3 (south-east, away from the middle) turns west.
  float heading = Pick(r, 3) + 1;
  return heading == 3 ? 8 : heading;
}

void SetUpFleet(Game& g) {
  SetUpFleet(g, [&g] { return g.rng.Next(); });
}

void SetUpFleet(Game& g, const std::function<float()>& draw) {
  NoDelivery guard(g);
  GameState& s = g.state;
  for (size_t k = 1; k <= kLastMine; ++k) ClearMine(s, k);
  s.timeOfDay = Pick(draw(), 2) + 1;
  s.targetIdx = 1;
  s.mineCount = 0;
  s.shipCount = Pick(draw(), 5) + 1;

  PlaceLeadShip(g, draw);
  s.shipStatus[1] = 0;
  s.shipAlert[1] = kShipCalm;
  s.shipType[1] = Pick(draw(), 4) + 1;
  s.shipSpeed[1] = Pick(draw(), 6 - s.shipType[1]) * 5 + 5;
  s.shipHeading[1] = LeadHeading(s.shipX[1], s.shipY[1], draw());

  for (size_t i = 2; i <= static_cast<size_t>(s.shipCount); ++i) PlaceEscort(g, i, draw);
  ComputeRange(g, s.targetIdx);
}

}  // namespace tw
