// The weapons arsenal, where the weapon is chosen: its five quadrants with their codes, its loop
// and its drawing.
#pragma once

#include <array>
#include <string_view>

#include "combat/buttons.h"

namespace tw {

inline constexpr int kButtonWarhead = 15;  // the arsenal's choice of weapon
inline constexpr int kButtonMine = 16;
inline constexpr int kButtonTorpedo = 17;
inline constexpr int kButtonMissile = 18;
inline constexpr int kButtonHoming = 19;

// The arsenal's five quadrants, in the order of the codes that choose them, offered while the
// left button is down.
struct WeaponQuadrant {
  std::string_view weapon;
  Box box;
};
inline constexpr std::array<WeaponQuadrant, 5> kWeaponQuadrants = {{
    {"Warhead", {0, 0, 142, 67, kButtonWarhead}},
    {"Mine", {0, 68, 142, 140, kButtonMine}},
    {"Torpedo", {0, 141, 142, 199, kButtonTorpedo}},
    {"Missile", {143, 0, 319, 137, kButtonMissile}},
    {"Homing", {143, 138, 319, 199, kButtonHoming}},
}};

// The arsenal screen: stocks and the choice of weapon. Returns on Escape or when the
// submarine is lost (voyageEnd kSubmarineLost); the caller redraws its own screen.
void WeaponsArsenal(Game& g);
// The whole arsenal screen: stocks, the selected weapon's outline and the weapon drawings.
void DrawArsenal(Game& g);
// The round emblem of the nuclear mine, centred near (30, 100); the purchase and statistics
// screens show it too.
void DrawMineEmblem(Game& g);

// What codes 15-19 do; false for any other code (HandleButton's dispatch).
bool ArsenalAction(Game& g, int code);

}  // namespace tw
