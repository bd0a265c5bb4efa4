// The lettering of the information areas and the periscope's frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/font.h"
#include "game/game.h"

namespace tw {

// Every read-out uses the thin slanted letters at normal size.
inline void PanelText(Game& g, int16_t x, int16_t y, std::string_view text, int16_t colour) {
  DrawFontText(g, x, y, kSlantedStyle, kNormalSize, text, colour);
}

}  // namespace tw
