// The control room's controls: the hovered control's name and the periscope picture's code.
#include "combat/control_room.h"

#include "game/game.h"
#include "game/text_print.h"
#include "input/mouse.h"
#include "state/panels.h"

namespace tw {

const char* PanelLabel(float panelChoice) {
  switch (ChoiceCode(panelChoice)) {
    case kChoicePeriscope:
      return "    Periscope    ";
    case kChoiceNavigations:
      return "   Navigations   ";
    case kChoiceAttackSystem:
      return "  Attack System  ";
    case kChoiceEngineControls:
      return " Engine Controls ";
    case kChoiceStatistics:
      return "  Sub Statistics ";
    case kChoiceArsenal:
      return " Weapons Arsenal ";
    default:
      return nullptr;
  }
}

void ShowPanelLabel(Game& g) {
  if (const char* label = PanelLabel(g.state.panelChoice)) g.lastPanelLabel = label;
  HideMouse(g);
  SetTextColor(g.screen, 31);
  PrintCentered(g, 23, g.lastPanelLabel);
  ShowMouse(g);
}

bool ControlRoomAction(Game& g, int code) {
  if (code != kButtonPeriscope) return false;
  // HandleButton has hidden the pointer and set the colour already.
  g.lastPanelLabel = PanelLabel(kChoicePeriscope);
  PrintCentered(g, 23, g.lastPanelLabel);
  g.state.panelChoice = kChoicePeriscope;
  return true;
}

}  // namespace tw
