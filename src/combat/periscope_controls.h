// The periscope screen's controls: its turn keys and rudder keys with their boxes and codes,
// and the frame around the sea view with its three dials.
#pragma once

#include <array>

#include "combat/buttons.h"
#include "combat/navigations.h"

namespace tw {

inline constexpr int kButtonLookLeft = 12;  // the periscope one step left
inline constexpr int kButtonLookRight = 13;

// The rudder keys (Navigations' codes) and the periscope's turn keys, offered on a click.
inline constexpr std::array<Box, 4> kPeriscopeBoxes = {{{214, 3, 232, 18, kButtonLeftRudder},
                                                        {287, 3, 305, 18, kButtonRightRudder},
                                                        {18, 174, 37, 191, kButtonLookLeft},
                                                        {290, 174, 309, 190, kButtonLookRight}}};

// The whole frame of the periscope screen around the sea view.
void DrawPeriscopeFrame(Game& g);
// The "Looking" dial (lookDir) and the "Moving" dial (subHeading).
void DrawLookingDial(Game& g);
void DrawMovingDial(Game& g);

// What codes 12 and 13 do; false for any other code (HandleButton's dispatch).
bool PeriscopeAction(Game& g, int code);

}  // namespace tw
