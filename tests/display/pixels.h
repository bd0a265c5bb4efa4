// Reading the active page in display tests.
#pragma once

#include "display/screen.h"

namespace tw::test {

// The colour at an absolute screen pixel of the active page; -1 off the screen.
inline int At(const Screen& s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return -1;
  return s.pages[static_cast<size_t>(s.activePage)][static_cast<size_t>(y * s.width + x)];
}

inline int CountColour(const Screen& s, int colour) {
  int n = 0;
  for (uint8_t p : s.pages[static_cast<size_t>(s.activePage)]) n += (p == colour);
  return n;
}

}  // namespace tw::test
