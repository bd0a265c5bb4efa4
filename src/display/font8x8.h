// The 8 x 8 character font of the text grid (code page 437 layout), built from content/.
#pragma once

#include <array>
#include <cstdint>

namespace tw {

// Eight rows of one character, top row first; bit 7 is the leftmost pixel.
const std::array<uint8_t, 8>& Font8x8Glyph(unsigned char code);

}  // namespace tw
