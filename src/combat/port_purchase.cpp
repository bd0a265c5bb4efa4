// The port's purchase codes: one weapon a click, for weaponPrice.
#include "combat/port_purchase.h"

#include "game/game.h"

namespace tw {

namespace {

// One unit for weaponPrice. A full store (35 mines) takes the money all the same: that is the
// game's rule, kept on purpose.
void Buy(GameState& s, float& stock, bool room = true) {
  if (s.cash < s.weaponPrice) return;
  if (room) stock += 1;
  s.cash -= s.weaponPrice;
}

}  // namespace

bool PortPurchaseAction(Game& g, int code) {
  GameState& s = g.state;
  switch (code) {
    case kButtonBuyWarhead:  // torpedoes are not sold in ports
      Buy(s, s.warheads);
      return true;
    case kButtonBuyMine:
      Buy(s, s.mines, s.mines < static_cast<float>(kLastMine));
      return true;
    case kButtonBuyMissile:
      Buy(s, s.missiles);
      return true;
    case kButtonBuyHoming:
      Buy(s, s.homingDevices);
      return true;
    default:
      return false;
  }
}

}  // namespace tw
