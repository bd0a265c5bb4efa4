// Contrast of two palette entries as the screen shows them, by the web's accessibility
// guidelines: relative luminance, and (lighter + 0.05) / (darker + 0.05).
#pragma once

#include <algorithm>
#include <cmath>

#include "display/palette.h"

namespace tw::test {

inline double Luminance(Rgb6 colour) {
  const auto linear = [](uint8_t level) {
    const double v = Expand6To8(level) / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

inline double Contrast(Rgb6 a, Rgb6 b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace tw::test
