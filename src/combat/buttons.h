// Every clickable box of every screen: one routine and its table of button codes.
#pragma once

#include <array>
#include <string_view>

namespace tw {

struct Game;

// The button codes: what HandleButton does for each.
inline constexpr int kButtonPeriscope = 1;  // the control room's periscope picture
inline constexpr int kButtonStop = 2;       // the engine-speed lever: 0, 5, 10, 15 knots
inline constexpr int kButtonSpeed5 = 3;
inline constexpr int kButtonSpeed10 = 4;
inline constexpr int kButtonSpeed15 = 5;
inline constexpr int kButtonRise = 6;
inline constexpr int kButtonDive = 7;
inline constexpr int kButtonFaster = 8;
inline constexpr int kButtonSlower = 9;
inline constexpr int kButtonLeftRudder = 10;
inline constexpr int kButtonRightRudder = 11;
inline constexpr int kButtonLookLeft = 12;  // the periscope one step left
inline constexpr int kButtonLookRight = 13;
inline constexpr int kButtonStreaks = 14;  // "Make streaks"
inline constexpr int kButtonWarhead = 15;  // the arsenal's choice of weapon
inline constexpr int kButtonMine = 16;
inline constexpr int kButtonTorpedo = 17;
inline constexpr int kButtonMissile = 18;
inline constexpr int kButtonHoming = 19;
inline constexpr int kButtonWeaponLine = 20;  // "Weapon Selected": opens the arsenal
inline constexpr int kButtonFireWeapon = 21;
inline constexpr int kButtonNewQuest = 22;  // the title menu
inline constexpr int kButtonContinueQuest = 23;
inline constexpr int kButtonBuyWarhead = 24;  // the port's purchases
inline constexpr int kButtonBuyMine = 25;
inline constexpr int kButtonBuyMissile = 26;
inline constexpr int kButtonBuyHoming = 27;
inline constexpr int kButtonHowToPlay = 28;  // the title menu
inline constexpr int kLastButtonCode = 28;

// A clickable box: its corners and the code it offers.
struct Box {
  float x1, y1, x2, y2, code;
};

// The arsenal's five quadrants, in the order of the codes that choose them.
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

// Acts on `code` when the pointer is strictly inside (x1, y1)-(x2, y2) and `code` is not the
// current panelChoice.
void HandleButton(Game& g, float x1, float y1, float x2, float y2, float code);
void HandleButton(Game& g, const Box& box);

}  // namespace tw
