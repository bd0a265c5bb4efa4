// Engine Controls: the speed lever and the "Make streaks" switch.
#include "combat/engine_controls.h"

#include "combat/panel_text.h"
#include "game/game.h"
#include "game/text_print.h"
#include "state/flags.h"

namespace tw {

namespace {

// The new speed is stored first because SetMoveEvery and DrawSpeedLever both read subSpeed.
void SetSpeed(Game& g, float knots) {
  g.state.subSpeed = knots;
  SetMoveEvery(g.state);
  DrawSpeedLever(g);
}

}  // namespace

void SetMoveEvery(GameState& s) {
  // At speed 0, moveEvery holds -1 instead of a tick count; the faster the speed, the smaller the
  // count.
  if (s.subSpeed == 0) s.moveEvery = -1;
  if (s.subSpeed == 5) s.moveEvery = 5;
  if (s.subSpeed == 10) s.moveEvery = 3;
  if (s.subSpeed == 15) s.moveEvery = 1;
}

void DrawSpeedLever(Game& g) {
  constexpr std::array<std::array<float, 2>, 4> kMarks = {
      {{0, 131}, {5, 163}, {10, 199}, {15, 239}}};
  for (const auto& [speed, x] : kMarks) {
    // Unselected marks are drawn in colour 0, which wipes the mark lit before.
    DrawLine(g.screen, x, 163, x, 171, g.state.subSpeed == speed ? 40 : 0);
  }
  // Drawn last, because the marks cross row 167 and those in colour 0 would cut gaps in it.
  DrawLine(g.screen, 129, 167, 247, 167, 26);
}

void DrawEngineControls(Game& g) {
  SetTextColor(g.screen, 26);
  PrintAt(g, 20, 17, "0   5   10   15");
  SetTextColor(g.screen, 31);
  PrintAt(g, 20, 2, "Engine speed");
  DrawSpeedLever(g);
  PanelText(g, 10, 180, "Make streaks", 67);
}

bool EngineControlsAction(Game& g, int code) {
  switch (code) {
    case kButtonStop:
    case kButtonSpeed5:
    case kButtonSpeed10:
    case kButtonSpeed15:
      // This relies on the four lever codes being consecutive: code 4 gives (4 - 2) * 5 = 10
      // knots.
      SetSpeed(g, static_cast<float>((code - kButtonStop) * 5));
      return true;
    case kButtonStreaks:
      Toggle(g.state.streaks, kOn);
      return true;
    default:
      return false;
  }
}

}  // namespace tw
