// The port's purchase screen: the four weapons it sells, their boxes (the arsenal's quadrants)
// and codes, and the price each click charges.
#pragma once

#include <array>
#include <string_view>

#include "combat/arsenal.h"
#include "combat/buttons.h"
#include "state/game_state.h"

namespace tw {

inline constexpr int kButtonBuyWarhead = 24;
inline constexpr int kButtonBuyMine = 25;
inline constexpr int kButtonBuyMissile = 26;
inline constexpr int kButtonBuyHoming = 27;

// The arsenal's quadrant of a weapon the port sells, offered with the code that buys it.
constexpr Box PurchaseBox(std::string_view weapon, int code) {
  for (const WeaponQuadrant& q : kWeaponQuadrants) {
    if (q.weapon == weapon)
      return {q.box.x1, q.box.y1, q.box.x2, q.box.y2, static_cast<float>(code)};
  }
  return {};
}

// A box and the port price its click charges (set into weaponPrice before it is offered).
struct Offer {
  Box box;
  float GameState::*price;
};

// In the order the clicks are offered while the left button is down; torpedoes are not sold.
inline constexpr std::array<Offer, 4> kPurchaseOffers = {{
    {PurchaseBox("Warhead", kButtonBuyWarhead), &GameState::portPrice1},
    {PurchaseBox("Mine", kButtonBuyMine), &GameState::portPrice2},
    {PurchaseBox("Missile", kButtonBuyMissile), &GameState::portPrice4},
    {PurchaseBox("Homing", kButtonBuyHoming), &GameState::portPrice3},
}};

// What codes 24-27 do; false for any other code (HandleButton's dispatch).
bool PortPurchaseAction(Game& g, int code);

}  // namespace tw
