#include "combat/buttons.h"

#include "input/mouse.h"
#include "state/game.h"

namespace tw {

namespace {

bool StrictlyInside(const GameState& s, float x1, float y1, float x2, float y2) {
  return x1 < s.mouseX && s.mouseX < x2 && y1 < s.mouseY && s.mouseY < y2;
}

void Act(Game& g, int code) {
  GameState& s = g.state;
  switch (code) {
    case 22:  // title menu: begin a new quest
      s.panelChoice = 1;
      break;
    case 23:  // title menu: continue the saved quest
      s.panelChoice = 2;
      break;
    case 28:  // title menu: how to play
      s.panelChoice = 3;
      break;
    default:
      break;
  }
}

}  // namespace

void HandleButton(Game& g, float x1, float y1, float x2, float y2, float code) {
  if (code == g.state.panelChoice) return;
  if (!StrictlyInside(g.state, x1, y1, x2, y2)) return;
  MouseCursor(g, 2);
  SetTextColor(g.screen, 31);
  Act(g, static_cast<int>(code));
  MouseCursor(g, 1);
}

}  // namespace tw
