// The title menu's codes: each chooses its item.
#include "combat/title_menu.h"

#include "game/game.h"
#include "state/panels.h"

namespace tw {

bool TitleMenuAction(Game& g, int code) {
  switch (code) {
    case kButtonNewQuest:
      g.state.panelChoice = kChoiceNewQuest;
      return true;
    case kButtonContinueQuest:
      g.state.panelChoice = kChoiceContinueQuest;
      return true;
    case kButtonHowToPlay:
      g.state.panelChoice = kChoiceHowToPlay;
      return true;
    default:
      return false;
  }
}

}  // namespace tw
