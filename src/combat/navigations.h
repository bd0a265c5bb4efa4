// Navigations, the third chart panel: the depth, speed and rudder keys, their boxes and codes,
// and the panel's information area.
#pragma once

#include <array>
#include <string>

#include "combat/buttons.h"

namespace tw {

struct GameState;

inline constexpr int kButtonRise = 6;
inline constexpr int kButtonDive = 7;
inline constexpr int kButtonFaster = 8;
inline constexpr int kButtonSlower = 9;
inline constexpr int kButtonLeftRudder = 10;  // offered by the periscope screen too
inline constexpr int kButtonRightRudder = 11;

// Rise, dive, faster, slower, left and right rudder, offered while the left button is down.
inline constexpr std::array<Box, 6> kNavigationBoxes = {{{16, 138, 34, 154, kButtonRise},
                                                         {35, 138, 53, 154, kButtonDive},
                                                         {16, 155, 34, 176, kButtonFaster},
                                                         {35, 155, 53, 176, kButtonSlower},
                                                         {16, 177, 34, 195, kButtonLeftRudder},
                                                         {35, 177, 53, 195, kButtonRightRudder}}};

// The information area of Navigations.
void DrawNavigations(Game& g);
std::string DepthLine(const GameState& s);
std::string SpeedLine(const GameState& s);

// What codes 6-11 do; false for any other code (HandleButton's dispatch).
bool NavigationsAction(Game& g, int code);

}  // namespace tw
