// The arrow pointer's shape and its clipped drawing.
#include "host/arrow_pointer.h"

#include <array>
#include <string_view>

namespace tw {

namespace {

// 'o' outline, '#' fill, '.' see-through. The tip at the top left is the hot spot.
constexpr std::array<std::string_view, 13> kArrow = {
    "o.......",  //
    "oo......",  //
    "o#o.....",  //
    "o##o....",  //
    "o###o...",  //
    "o####o..",  //
    "o#####o.",  //
    "o######o",  //
    "o####ooo",  //
    "o#o##o..",  //
    "oo.o##o.",  //
    "o...o##o",  //
    ".....oo.",  //
};

constexpr int kMaxScale = 16;
constexpr int kReach = 16 * kMaxScale;

void PutBlock(uint32_t* argb, int width, int height, int x, int y, int w, int h, uint32_t colour) {
  for (int py = y; py < y + h; ++py) {
    if (py < 0 || py >= height) continue;
    for (int px = x; px < x + w; ++px) {
      if (px >= 0 && px < width) argb[py * width + px] = colour;
    }
  }
}

}  // namespace

void DrawArrowPointer(uint32_t* argb, int width, int height, int x, int y, int scaleX, int scaleY) {
  if (!argb || width <= 0 || height <= 0) return;
  if (scaleX < 1 || scaleY < 1 || scaleX > kMaxScale || scaleY > kMaxScale) return;
  // Far off the picture nothing shows; stopping here also keeps the sums below from overflowing.
  if (x >= width || y >= height || x < -kReach || y < -kReach) return;
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    const std::string_view line = kArrow[static_cast<size_t>(row)];
    for (int col = 0; col < static_cast<int>(line.size()); ++col) {
      const char c = line[static_cast<size_t>(col)];
      if (c == '.') continue;
      PutBlock(argb, width, height, x + col * scaleX, y + row * scaleY, scaleX, scaleY,
               c == 'o' ? kPointerOutline : kPointerFill);
    }
  }
}

}  // namespace tw
