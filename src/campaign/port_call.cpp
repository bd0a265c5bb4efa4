// The port call: the ledger, the choice of an option with the arrow keys, and what each option
// does, until the submarine leaves port.
#include <optional>

#include "campaign/ports.h"
#include "campaign/saved_quest.h"
#include "campaign/voyage.h"
#include "game/game.h"
#include "game/text_print.h"
#include "input/events.h"
#include "input/keyboard.h"

namespace tw {

namespace {

constexpr float kLeavePort = 0;
constexpr float kRepairSub = 1;
constexpr float kSaveQuest = 2;
constexpr float kReceiveEarnings = 3;
constexpr float kPurchaseWeapons = 4;

// Arrow keys move the highlight, without wrapping, until Enter.
void ChooseOption(Game& g) {
  GameState& s = g.state;
  while (true) {
    IdleHostPass(g);
    const std::optional<Key> key = ReadKey(g);
    if (key == kEnterKey) return;
    if (key == kUpKey && s.portOption != kLeavePort) {
      s.portOption -= 1;
      DrawPortOptions(g);
    } else if (key == kDownKey && s.portOption != kPurchaseWeapons) {
      s.portOption += 1;
      DrawPortOptions(g);
    }
  }
}

}  // namespace

void VisitPort(Game& g) {
  GameState& s = g.state;
  while (true) {
    DrawPortScreen(g);
    DrawPortOptions(g);
    ChooseOption(g);
    if (s.portOption == kLeavePort) {
      ShowWhereTheSubmarineIs(g);
      WaitKey(g);
      return;
    }
    // An option whose condition fails does nothing, without a message.
    if (s.portOption == kRepairSub) {
      if (s.subDamage > 0) RepairSub(g);
    } else if (s.portOption == kSaveQuest) {
      ShowMessage(g, SaveQuest(g) ? "Quest Saved" : "Quest NOT saved");
    } else if (s.portOption == kReceiveEarnings) {
      if (s.sunkCount > 0) ReceiveEarnings(g);
    } else if (s.portOption == kPurchaseWeapons) {
      if (s.cash > 0) PurchaseWeapons(g);
    }
  }
}

}  // namespace tw
