// The periscope screen: its loop and its boxes. The sea view it shows is drawn in game/.
#include "sea/periscope.h"

#include <array>
#include <string>

#include "combat/buttons.h"
#include "game/game.h"
#include "combat/panel_info.h"
#include "game/sea_view.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/press.h"
#include "state/panels.h"

namespace tw {

namespace {

// The rudder and periscope-turn boxes.
constexpr std::array<Box, 4> kBoxes = {{{214, 3, 232, 18, kButtonLeftRudder},
                                        {287, 3, 305, 18, kButtonRightRudder},
                                        {18, 174, 37, 191, kButtonLookLeft},
                                        {290, 174, 309, 190, kButtonLookRight}}};

// True when the screen ends: Escape or the loss of the submarine.
bool PeriscopePass(Game& g, PressWatch& press) {
  GameState& st = g.state;
  const bool newPress = PressPass(g, press);
  if (ReadKey(g) == kEscapeKey) return true;
  if (newPress) {
    for (const Box& b : kBoxes) HandleButton(g, b);
  }
  if (st.subDamage > 99) {
    st.voyageEnd = 2;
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
