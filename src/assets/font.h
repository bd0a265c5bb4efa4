// The game's 9 x 9 bitmap font: loading it, the text renderer every screen uses, and the help
// viewer's renderer over the same glyphs.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw {

struct Machine;

// Reads "basefont.dat" into fontGlyphs; a missing file or one under 2 bytes leaves it blank.
void LoadFont(Machine& g);

// Text in the slanted (style 2, 3, any other), shaded (999) or plain (500) style; a size above
// 500 enlarges by size - 500. "~" in the text pauses 0.4 s; typeOut = 1 types the text out.
void DrawFontText(Machine& g, int16_t x, int16_t y, int16_t style, int16_t size, std::string_view text,
                  int16_t colour);

// The help viewer's text: style 2 (upright, gradient, shadow below-right) or style 4 (slanted
// blocks with a gradient and a left shadow); other styles draw nothing.
// Positions are wide, so text that starts far off the screen is clipped, never wrapped onto it.
void DrawHelpText(Machine& g, std::string_view text, int64_t x, int64_t y, int16_t columnStep,
                  int16_t rowStep, int16_t style, int16_t colour);

}  // namespace tw
