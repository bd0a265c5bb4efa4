// Palette entries as the colour registers hold them: three 6-bit intensities.
#pragma once

#include <array>
#include <cstdint>

namespace tw {

struct Rgb6 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb6&) const = default;
};

// The standard default palette of mode 13; its first 16 entries are the 16-colour modes' palette.
extern const std::array<Rgb6, 256> kDefaultPalette256;

// 6-bit intensity to 8-bit: the one place where the game's colours become host colours.
inline uint8_t Expand6To8(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace tw
