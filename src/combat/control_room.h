// The control room's controls: the names shown for the hovered control, and the periscope
// picture, the one box the main loop offers on every pass.
#pragma once

#include "combat/buttons.h"

namespace tw {

inline constexpr int kButtonPeriscope = 1;

inline constexpr Box kPeriscopePictureBox = {130, 11, 172, 125, kButtonPeriscope};

// The name of the control panelChoice holds, 17 characters wide so each covers the last
// completely; nullptr for no control.
const char* PanelLabel(float panelChoice);

// The name of the hovered control, centred on text row 23; for no control the last name again.
void ShowPanelLabel(Game& g);

// What code 1 does; false for any other code (HandleButton's dispatch).
bool ControlRoomAction(Game& g, int code);

}  // namespace tw
