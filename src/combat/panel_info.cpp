// The information area under the chart: each chart panel draws its own (engine_controls.cpp,
// attack_system.cpp, navigations.cpp).
#include "combat/panel_info.h"

#include "combat/attack_system.h"
#include "combat/engine_controls.h"
#include "combat/navigations.h"
#include "game/game.h"
#include "input/events.h"
#include "input/mouse.h"
#include "state/flags.h"
#include "state/panels.h"

namespace tw {

void ShowPanelInfo(Game& g) {
  const bool chartShown = IsOn(g.state.chartShown);
  if (chartShown) HideMouse(g);
  DrawPanelInfo(g);
  if (chartShown) ShowMouse(g);
}

void DrawPanelInfo(Game& g) {
  NoDelivery guard(g);
  const float panel = g.state.panel;
  if (panel == kPanelEngineControls) {
    DrawEngineControls(g);
  } else if (panel == kPanelAttackSystem) {
    DrawAttackSystem(g);
  } else if (panel == kPanelNavigations) {
    DrawNavigations(g);
  }
}

}  // namespace tw
