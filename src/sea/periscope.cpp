// The periscope screen: its loop and its boxes. The sea view it shows is drawn in game/.
#include "sea/periscope.h"

#include <array>
#include <string>

#include "game/buttons.h"
#include "game/game.h"
#include "game/panel_info.h"
#include "game/sea_view.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "state/panels.h"

namespace tw {

namespace {

// The rudder and periscope-turn boxes.
constexpr std::array<Box, 4> kBoxes = {{{214, 3, 232, 18, kButtonLeftRudder},
                                        {287, 3, 305, 18, kButtonRightRudder},
                                        {18, 174, 37, 191, kButtonLookLeft},
                                        {290, 174, 309, 190, kButtonLookRight}}};

// True when the screen ends: Escape or the loss of the submarine.
bool PeriscopePass(Game& g, bool& pressHandled) {
  GameState& st = g.state;
  IdleHostPass(g);
  ReadPointer(g);
  if (ReadKey(g) == "\x1b") return true;
  if (st.leftBtn == 0) pressHandled = false;
  if (st.leftBtn == -1 && !pressHandled) {
    for (const Box& b : kBoxes) HandleButton(g, b);
  }
  if (st.subDamage > 99) {
    st.voyageEnd = 2;
    return true;
  }
  if (st.leftBtn == -1) pressHandled = true;
  return false;
}

}  // namespace

void PeriscopeScreen(Game& g) {
  g.state.panel = kPanelPeriscope;  // the tick redraws the sea view while this holds
  HideMouse(g);
  DrawPeriscopeFrame(g);
  DrawSeaView(g);
  ShowMouse(g);
  bool pressHandled = true;  // the click that opened the screen does nothing here
  while (!PeriscopePass(g, pressHandled)) {
  }
}

}  // namespace tw
