// The periscope screen: its loop and its boxes. The sea view it shows is drawn in game/.
#include "sea/periscope.h"

#include <string>

#include "combat/buttons.h"
#include "combat/periscope_controls.h"
#include "game/game.h"
#include "game/sea_view.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/press.h"
#include "state/flags.h"
#include "state/panels.h"

namespace tw {

namespace {

// True when the screen ends: Escape or the loss of the submarine.
bool PeriscopePass(Game& g, PressWatch& press) {
  GameState& st = g.state;
  const bool newPress = PressPass(g, press);
  if (ReadKey(g) == kEscapeKey) return true;
  if (newPress) {
    for (const Box& b : kPeriscopeBoxes) HandleButton(g, b);
  }
  if (SubmarineLost(st)) {
    st.voyageEnd = kSubmarineLost;
    return true;
  }
  return false;
}

}  // namespace

void PeriscopeScreen(Game& g) {
  g.state.panel = kPanelPeriscope;  // the tick redraws the sea view while this holds
  HideMouse(g);
  DrawPeriscopeFrame(g);
  DrawSeaView(g);
  ShowMouse(g);
  PressWatch press = WatchPresses(g);  // the click that opened the screen does nothing here
  while (!PeriscopePass(g, press)) {
  }
}

}  // namespace tw
