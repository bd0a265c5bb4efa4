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

namespace tw {

namespace {

// The rudder and periscope-turn boxes (left edge, top, right, bottom, button code).
struct Box {
  float x1, y1, x2, y2, code;
};
constexpr std::array<Box, 4> kBoxes = {{{214, 3, 232, 18, 10},
                                        {287, 3, 305, 18, 11},
                                        {18, 174, 37, 191, 12},
                                        {290, 174, 309, 190, 13}}};

// True when the screen ends: Escape or the loss of the submarine.
bool PeriscopePass(Game& g, bool& pressHandled) {
  GameState& st = g.state;
  HostPass(g);
  ReadPointer(g);
  if (ReadKey(g) == "\x1b") return true;
  if (st.leftBtn == 0) pressHandled = false;
  if (st.leftBtn == -1 && !pressHandled) {
    for (const Box& b : kBoxes) HandleButton(g, b.x1, b.y1, b.x2, b.y2, b.code);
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
  g.state.panel = 4;  // the tick redraws the sea view while this holds
  MouseCursor(g, 2);
  DrawPeriscopeFrame(g);
  DrawSeaView(g);
  MouseCursor(g, 1);
  bool pressHandled = true;  // the click that opened the screen does nothing here
  while (!PeriscopePass(g, pressHandled)) {
  }
}

}  // namespace tw
