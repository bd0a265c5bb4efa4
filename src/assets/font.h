// The game's 9 x 9 bitmap font: loading it, the text renderer every screen uses, and the help
// viewer's renderer over the same glyphs.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw {

struct Machine;

// Reads "basefont.dat" into fontGlyphs; a missing file or one under 2 bytes leaves it blank.
void LoadFont(Machine& g);

// The styles of DrawFontText: any style but the shaded and the plain one is slanted.
inline constexpr int16_t kSlantedStyle = 2;
inline constexpr int16_t kShadedStyle = 999;
inline constexpr int16_t kPlainStyle = 500;
// Every size up to kLargestNormalSize draws the letters at their own size; EnlargedSize(n)
// draws each glyph's rows n pixels high and its columns n - 1 wide.
inline constexpr int16_t kNormalSize = 0;
inline constexpr int16_t kLargestNormalSize = 500;
constexpr int16_t EnlargedSize(int16_t rowPixels) {
  return static_cast<int16_t>(kLargestNormalSize + rowPixels);
}

// Text in the slanted, shaded or plain style, at a size. "~" in the text pauses 0.4 s; with
// typeOut on, the text is typed out.
void DrawFontText(Machine& g, int16_t x, int16_t y, int16_t style, int16_t size,
                  std::string_view text, int16_t colour);

// The help viewer's text: style 2 (upright, gradient, shadow below-right) or style 4 (slanted
// blocks with a gradient and a left shadow); other styles draw nothing.
// Positions are wide, so text that starts far off the screen is clipped, never wrapped onto it.
void DrawHelpText(Machine& g, std::string_view text, int64_t x, int64_t y, int16_t columnStep,
                  int16_t rowStep, int16_t style, int16_t colour);

}  // namespace tw
