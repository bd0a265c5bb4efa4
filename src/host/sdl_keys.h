// Physical keys of the window host (SDL scan codes) to the PC keyboard's keys.
#pragma once

#include <optional>

#include "host/pc_keys.h"

namespace tw {

// The PC key at this SDL scan code's place on a US keyboard; nullopt for keys the PC had not.
std::optional<PcKey> PcKeyFromSdlScancode(int scancode);

}  // namespace tw
