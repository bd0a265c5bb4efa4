// Navigations: the depth, speed and rudder keys and the read-outs beside them.
#include "combat/navigations.h"

#include "base/number_text.h"
#include "combat/engine_controls.h"
#include "combat/panel_info.h"
#include "combat/panel_text.h"
#include "game/arrow.h"
#include "game/game.h"
#include "state/flags.h"

namespace tw {

namespace {

// The limit is tested by equality before the step, so subSpeed must be a multiple of 5 to land on
// it: 10 + 5 gives 15, and the next press of faster returns here.
void ChangeSpeed(Game& g, float step, float limit) {
  if (g.state.subSpeed == limit) return;
  g.state.subSpeed += step;
  ShowPanelInfo(g);
  SetMoveEvery(g.state);
}

}  // namespace

std::string DepthLine(const GameState& s) {
  return "Depth  " + NumberText(s.subDepth) + " meters   ";
}

std::string SpeedLine(const GameState& s) {
  return "Speed  " + NumberText(s.subSpeed) + " knots";
}

void DrawNavigations(Game& g) {
  const GameState& s = g.state;
  // This must come first, since the strip it clears contains the heading arrow at x 121. The
  // lettering starts left of the strip and is drawn over its earlier copy.
  FillBox(g.screen, 110, kInfoAreaTop, 269, 199, 0);
  PanelText(g, 59, 150, DepthLine(s), 67);
  PanelText(g, 62, 168, SpeedLine(s), 66);
  PanelText(g, 59, 190, "Moving", 65);
  DrawArrow(g, 121, 186, s.subHeading);
  // The steering keys: rise, dive, faster, slower, left and right rudder.
  struct Key {
    float x, y, dir;
  };
  // Each point lies inside the box of the same index in kNavigationBoxes, as 25, 147 does in 16-34
  // by 138-154, so a key and its box must move together.
  constexpr std::array<Key, 6> kKeys = {
      {{25, 147, 6}, {44, 147, 2}, {25, 166, 6}, {44, 166, 2}, {25, 186, 8}, {44, 186, 4}}};
  for (const Key& k : kKeys) DrawArrow(g, k.x, k.y, k.dir);
}

bool NavigationsAction(Game& g, int code) {
  GameState& s = g.state;
  switch (code) {
    case kButtonRise:
      Toggle(s.diveCtl, kRise);
      return true;
    case kButtonDive:
      Toggle(s.diveCtl, kDive);
      return true;
    case kButtonFaster:
      // At the limit nothing changes, yet the code still counts as handled and Act stops looking.
      ChangeSpeed(g, 5, 15);
      return true;
    case kButtonSlower:
      ChangeSpeed(g, -5, 0);
      return true;
    case kButtonLeftRudder:
      Toggle(s.rudder, kLeftRudder);
      return true;
    case kButtonRightRudder:
      Toggle(s.rudder, kRightRudder);
      return true;
    default:
      return false;
  }
}

}  // namespace tw
