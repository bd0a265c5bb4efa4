#include "game/arrow.h"

#include <array>

#include "display/screen.h"
#include "game/game.h"

namespace tw {

namespace {

// Reals, as the position they are added to.
struct ArrowShape {
  float shaft[4];  // from x, y, to x, y
  float head[6];   // first stroke's start, the tip, second stroke's end
};

// Offsets from the centre for codes 1..8 (south-west counter-clockwise to west).
constexpr std::array<ArrowShape, 8> kArrows = {{
    {{-5, 5, 5, -5}, {-5, 0, -5, 5, 0, 5}},
    {{0, -5, 0, 5}, {-5, 0, 0, 5, 5, 0}},
    {{5, 5, -5, -5}, {0, 5, 5, 5, 5, 0}},
    {{-5, 0, 5, 0}, {0, -5, 5, 0, 0, 5}},
    {{-5, 5, 5, -5}, {5, 0, 5, -5, 0, -5}},
    {{0, -5, 0, 5}, {-5, 0, 0, -5, 5, 0}},
    {{5, 5, -5, -5}, {0, -5, -5, -5, -5, 0}},
    {{-5, 0, 5, 0}, {0, -5, -5, 0, 0, 5}},
}};

}  // namespace

void DrawArrow(Game& g, float x, float y, float dir) {
  Screen& s = g.screen;
  FillBox(s, x - 6, y - 6, x + 6, y + 6, 0);
  if (dir < 1 || dir > 8 || dir != static_cast<float>(static_cast<int>(dir))) return;
  const ArrowShape& a = kArrows[static_cast<size_t>(dir) - 1];
  DrawLine(s, x + a.shaft[0], y + a.shaft[1], x + a.shaft[2], y + a.shaft[3], 31);
  DrawLine(s, x + a.head[0], y + a.head[1], x + a.head[2], y + a.head[3], 31);
  DrawLine(s, x + a.head[2], y + a.head[3], x + a.head[4], y + a.head[5], 31);
}

}  // namespace tw
