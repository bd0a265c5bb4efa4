// The periscope screen's controls and its frame: side bars, lens, picture, dials and keys.
#include "combat/periscope_controls.h"

#include "assets/pictures.h"
#include "combat/panel_text.h"
#include "game/arrow.h"
#include "game/game.h"
#include "game/sea_view.h"
#include "input/events.h"
#include "state/panels.h"

namespace tw {

namespace {

constexpr float kDialRow = 10;
constexpr float kLookingDialX = 74;
constexpr float kMovingDialX = 172;

// Twelve bars a side, in shades 1 to 12, mirrored about the middle: the first pair spans 1-6 and
// 313-318, the last 56-61 and 258-263. That leaves columns 62 to 257 for the lens.
void DrawSideBars(Screen& s) {
  int shade = 1;
  for (int x = 1; x <= 56; x += 5) {
    FillBox(s, x, 0, x + 5, 199, shade);
    FillBox(s, 319 - x, 0, 314 - x, 199, shade);
    ++shade;
  }
}

void DrawLensOutline(Screen& s) {
  struct Arc {
    double x, y, radius, start, end, aspect;
  };
  constexpr std::array<Arc, 4> kArcs = {{
      {113, 100, 99, 1.5, 4.8, -0.0722222},
      {211, 102, 97, 4.8, 1.6, -0.0555556},
      {108, 100, 83, 1.5, 4.8, 1},
      {213, 101, 85, 4.7, 1.6, -0.0444444},
  }};
  for (const Arc& a : kArcs) DrawCircle(s, a.x, a.y, a.radius, 2, {a.start, a.end, a.aspect});
}

// The direction changes on whatever panel is current, but the dial and sea view are drawn only on
// the periscope panel, so they can't paint over another screen. lookDir is set first because the
// dial reads it.
void TurnPeriscope(Game& g, float (*turn)(float)) {
  g.state.lookDir = turn(g.state.lookDir);
  if (g.state.panel != kPanelPeriscope) return;
  DrawLookingDial(g);
  DrawSeaView(g);
}

}  // namespace

void DrawLookingDial(Game& g) {
  DrawArrow(g, kLookingDialX, kDialRow, g.state.lookDir);
}

void DrawMovingDial(Game& g) {
  DrawArrow(g, kMovingDialX, kDialRow, g.state.subHeading);
}

void DrawPeriscopeFrame(Game& g) {
  NoDelivery guard(g);
  Screen& s = g.screen;
  FillBox(s, 0, 0, 319, 199, 0);
  DrawSideBars(s);
  // This fill runs the full height of the lens, so the outline, dials and lettering within it have
  // to follow.
  FillBox(s, 62, 0, 257, 199, 13);
  DrawLensOutline(s);
  DrawPicture(g, kPeriscopeFramePicture);
  // The arrows for the turn and rudder keys must stay inside their boxes in kPeriscopeBoxes, as
  // 27, 182 does in 18-37 by 174-191.
  DrawArrow(g, 27, 182, 8);  // periscope turn keys
  DrawArrow(g, 299, 182, 4);
  DrawLookingDial(g);
  DrawMovingDial(g);
  PanelText(g, 15, 13, "Looking", 67);
  PanelText(g, 120, 13, "Moving", 66);
  PanelText(g, 240, 13, "Rudder", 64);
  DrawArrow(g, 295, 10, 4);  // rudder keys: right, left
  DrawArrow(g, 222, 10, 8);
}

// The rudder boxes on this screen carry codes 10 and 11, which NavigationsAction handles; here
// they would return false.
bool PeriscopeAction(Game& g, int code) {
  switch (code) {
    case kButtonLookLeft:
      TurnPeriscope(g, TurnCounterClockwise);
      return true;
    case kButtonLookRight:
      TurnPeriscope(g, TurnClockwise);
      return true;
    default:
      return false;
  }
}

}  // namespace tw
