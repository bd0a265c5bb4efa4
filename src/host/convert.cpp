/*
 * Expands the palette once into a table of opaque colours, then converts each pixel by lookup.
 */
#include "host/convert.h"

#include <array>

namespace tw {

void ConvertToRgb(const Picture& picture, uint32_t* out) {
  // With 256 entries each byte index fits; those past paletteSize give 0, fully transparent.
  std::array<uint32_t, 256> lut{};
  for (int i = 0; i < picture.paletteSize && i < 256; ++i) {
    const Rgb6& e = picture.palette[i];
    lut[static_cast<size_t>(i)] = 0xFF000000u | (uint32_t{Expand6To8(e.r)} << 16) |
                                  (uint32_t{Expand6To8(e.g)} << 8) | Expand6To8(e.b);
  }
  const uint8_t* in = picture.pixels;
  const size_t n = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  for (size_t i = 0; i < n; ++i) out[i] = lut[in[i]];
}

}  // namespace tw
