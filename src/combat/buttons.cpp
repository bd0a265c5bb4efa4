// HandleButton: the one routine behind every clickable box. What a code does is its screen's
// (each screen's file acts on its own codes); here are the rules every box shares.
#include "combat/buttons.h"

#include "combat/arsenal.h"
#include "combat/attack_system.h"
#include "combat/control_room.h"
#include "combat/engine_controls.h"
#include "combat/navigations.h"
#include "combat/periscope_controls.h"
#include "combat/port_purchase.h"
#include "combat/title_menu.h"
#include "game/game.h"
#include "input/mouse.h"

namespace tw {

namespace {

bool StrictlyInside(const GameState& s, float x1, float y1, float x2, float y2) {
  return x1 < s.mouseX && s.mouseX < x2 && y1 < s.mouseY && s.mouseY < y2;
}

// Each screen acts on its own codes and says whether the code was one of them.
void Act(Game& g, int code) {
  using Action = bool (*)(Game&, int);
  constexpr Action kScreens[] = {ControlRoomAction, EngineControlsAction, NavigationsAction,
                                 PeriscopeAction,   ArsenalAction,        AttackSystemAction,
                                 TitleMenuAction,   PortPurchaseAction};
  for (Action act : kScreens) {
    if (act(g, code)) return;
  }
}

// Only whole codes 1..28 name an action.
int CodeNumber(float code) {
  if (!(code >= 1 && code <= kLastButtonCode)) return 0;
  int n = static_cast<int>(code);
  return static_cast<float>(n) == code ? n : 0;
}

}  // namespace

void HandleButton(Game& g, float x1, float y1, float x2, float y2, float code) {
  if (code == g.state.panelChoice) return;
  if (!StrictlyInside(g.state, x1, y1, x2, y2)) return;
  HideMouse(g);
  SetTextColor(g.screen, 31);
  Act(g, CodeNumber(code));
  ShowMouse(g);
}

void HandleButton(Game& g, const Box& box) {
  HandleButton(g, box.x1, box.y1, box.x2, box.y2, box.code);
}

}  // namespace tw
