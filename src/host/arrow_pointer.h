// The game's own pointer: a small arrow the window host draws over the presented picture
// (never into screen memory, so reading a pixel never sees it).
#pragma once

#include <cstdint>

namespace tw {

inline constexpr uint32_t kPointerOutline = 0xFF000000u;
inline constexpr uint32_t kPointerFill = 0xFFFFFFFFu;

// Draws the arrow into an ARGB picture with its tip, the hot spot, on pixel (x, y). Each arrow
// pixel covers scaleX x scaleY picture pixels (2 x 1 on the 640-wide text screen); the arrow is
// clipped to the picture.
void DrawArrowPointer(uint32_t* argb, int width, int height, int x, int y, int scaleX = 1,
                      int scaleY = 1);

}  // namespace tw
