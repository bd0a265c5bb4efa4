// The drawn pointer: its hot spot is its tip, and it never writes outside the picture.
#include "host/arrow_pointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tw {
namespace {

// Draws the pointer into a 40 by 30 picture that sits inside a larger buffer, then looks at single
// pixels or at the guards around it. Every test gets a new buffer, with the picture in one
// background colour and 64 guard values before and after it. A pixel still in the background
// colour was therefore not drawn, and a changed guard means a write outside the picture.
constexpr uint32_t kBackground = 0xFF123456u;
constexpr uint32_t kGuard = 0xDEADBEEFu;

// A picture with guard pixels on each side, so a stray write past either end shows.
class ArrowPointerTest : public ::testing::Test {
 protected:
  static constexpr int kW = 40;
  static constexpr int kH = 30;
  static constexpr int kPad = 64;

  ArrowPointerTest() : buffer_(kPad + kW * kH + kPad, kGuard) {
    std::fill(Pixels(), Pixels() + kW * kH, kBackground);
  }

  uint32_t* Pixels() { return buffer_.data() + kPad; }
  // Pixel (10, 5) is entry 5 * 40 + 10 = 210. There is no range check, so x and y must lie inside
  // the picture.
  uint32_t At(int x, int y) { return Pixels()[y * kW + x]; }
  bool GuardsIntact() const {
    return std::all_of(buffer_.begin(), buffer_.begin() + kPad,
                       [](uint32_t v) { return v == kGuard; }) &&
           std::all_of(buffer_.end() - kPad, buffer_.end(), [](uint32_t v) { return v == kGuard; });
  }

  std::vector<uint32_t> buffer_;
};

TEST_F(ArrowPointerTest, TheTipSitsOnTheHotSpot) {
  DrawArrowPointer(Pixels(), kW, kH, 10, 5);
  EXPECT_EQ(At(10, 5), kPointerOutline);
  EXPECT_EQ(At(9, 5), kBackground) << "nothing left of the tip";
  EXPECT_EQ(At(10, 4), kBackground) << "nothing above the tip";
  EXPECT_EQ(At(11, 5), kBackground) << "the tip is one pixel";
  EXPECT_EQ(At(11, 8), kPointerFill) << "white inside";
  EXPECT_EQ(At(10, 8), kPointerOutline) << "black edge";
}

TEST_F(ArrowPointerTest, WideScalingDoublesEachPixel) {
  // Two across and one down: the one-pixel tip covers x 10 and 11 and ends before 12.
  DrawArrowPointer(Pixels(), kW, kH, 10, 5, 2, 1);
  EXPECT_EQ(At(10, 5), kPointerOutline);
  EXPECT_EQ(At(11, 5), kPointerOutline);
  EXPECT_EQ(At(12, 5), kBackground);
}

TEST_F(ArrowPointerTest, ThePointerIsClippedAtEveryEdge) {
  // The far places would overflow a 32-bit int if a position were multiplied by the scale of 3.
  const std::vector<std::pair<int, int>> places = {
      {kW - 1, kH - 1}, {kW - 3, 2}, {2, kH - 2},        {-5, -5},
      {-7, kH - 1},     {kW, kH},    {1 << 30, 1 << 30}, {-(1 << 30), -(1 << 30)}};
  for (const auto& [x, y] : places) {
    DrawArrowPointer(Pixels(), kW, kH, x, y, 3, 2);
    EXPECT_TRUE(GuardsIntact()) << x << "," << y;
  }
  // The first place puts the tip on the last pixel, so clipping has to keep the part that is
  // inside.
  EXPECT_EQ(At(kW - 1, kH - 1), kPointerOutline);
}

TEST_F(ArrowPointerTest, NoPictureOrNoScaleDrawsNothing) {
  DrawArrowPointer(nullptr, kW, kH, 0, 0);
  DrawArrowPointer(Pixels(), kW, kH, 0, 0, 0, 1);
  DrawArrowPointer(Pixels(), kW, kH, 0, 0, 1, -2);
  EXPECT_EQ(At(0, 0), kBackground);
  EXPECT_TRUE(GuardsIntact());
}

}  // namespace
}  // namespace tw
