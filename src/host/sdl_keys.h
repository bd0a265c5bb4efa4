// Physical keys of the window host (SDL scan codes) to the PC keyboard's keys, and a game
// controller's buttons (SDL's game controller buttons) to the pad's.
#pragma once

#include <optional>

#include "host/pad.h"
#include "host/pc_keys.h"

namespace tw {

// The PC key at this SDL scan code's place on a US keyboard; nullopt for keys the PC had not.
std::optional<PcKey> PcKeyFromSdlScancode(int scancode);

// The pad's button SDL's game controller button is; nullopt for the buttons that do nothing.
std::optional<PadButton> PadButtonFromSdl(int button);

}  // namespace tw
