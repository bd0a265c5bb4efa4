// Engine Controls, the first chart panel: the speed lever and the "Make streaks" switch, their
// boxes and codes, and the panel's information area.
#pragma once

#include <array>

#include "combat/buttons.h"

namespace tw {

struct GameState;

inline constexpr int kButtonStop = 2;  // the engine-speed lever: 0, 5, 10, 15 knots
inline constexpr int kButtonSpeed5 = 3;
inline constexpr int kButtonSpeed10 = 4;
inline constexpr int kButtonSpeed15 = 5;
inline constexpr int kButtonStreaks = 14;  // "Make streaks"

// The speed lever's four positions and the "Make streaks" switch, offered while the left button
// is down.
inline constexpr std::array<Box, 5> kEngineBoxes = {{{117, 143, 147, 185, kButtonStop},
                                                     {148, 143, 179, 185, kButtonSpeed5},
                                                     {180, 143, 216, 185, kButtonSpeed10},
                                                     {217, 143, 256, 185, kButtonSpeed15},
                                                     {6, 170, 94, 185, kButtonStreaks}}};

// Speed and the ticks between moves go together; a speed off the lever keeps the old value.
void SetMoveEvery(GameState& s);

// The engine-speed lever: a mark for each of 0, 5, 10, 15 knots, the one of subSpeed lit.
void DrawSpeedLever(Game& g);
// The information area of Engine Controls.
void DrawEngineControls(Game& g);

// What codes 2-5 and 14 do; false for any other code (HandleButton's dispatch).
bool EngineControlsAction(Game& g, int code);

}  // namespace tw
