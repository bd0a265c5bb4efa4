// The game's 9 x 9 bitmap font: loading it, and the text renderer every screen uses.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw {

struct Game;

// Reads "basefont.dat" into fontGlyphs; a missing file or one under 2 bytes leaves it blank.
void LoadFont(Game& g);

// Text in the slanted (style 2, 3), shaded (999) or plain (500) style; size above 500 enlarges.
void DrawFontText(Game& g, int16_t x, int16_t y, int16_t style, int16_t size,
                  std::string_view text, int16_t colour);

}  // namespace tw
