// The game controller's mapping: which button does what, and how fast the stick moves the
// pointer.
#include "host/pad.h"

#include <gtest/gtest.h>

#include "host/pc_keys.h"

namespace tw {
namespace {

TEST(PadTest, EachButtonIsTheKeyOrButtonItStandsFor) {
  EXPECT_TRUE(PadButtonAction(PadButton::A).leftButton);
  EXPECT_FALSE(PadButtonAction(PadButton::A).key.has_value());
  const std::vector<std::pair<PadButton, PcKey>> keys = {
      {PadButton::B, PcKey::Escape},      {PadButton::Start, PcKey::Enter},
      {PadButton::Y, PcKey::Y},           {PadButton::X, PcKey::N},
      {PadButton::DpadUp, PcKey::Up},     {PadButton::DpadDown, PcKey::Down},
      {PadButton::DpadLeft, PcKey::Left}, {PadButton::DpadRight, PcKey::Right},
  };
  for (const auto& [button, key] : keys) {
    const PadAction action = PadButtonAction(button);
    EXPECT_EQ(action.key, PcKeyPress(key, {})) << static_cast<int>(button);
    EXPECT_FALSE(action.leftButton);
  }
}

TEST(PadTest, ThePointersSpeedGrowsWithThePushAndIsNoneInTheDeadZone) {
  EXPECT_EQ(PadPixelsPerSecond(0), 0);
  EXPECT_EQ(PadPixelsPerSecond(kPadDeadZone), 0);
  EXPECT_EQ(PadPixelsPerSecond(-kPadDeadZone), 0);
  double before = 0;
  for (int push = kPadDeadZone + 1000; push <= kPadAxisMax; push += 1000) {
    const double speed = PadPixelsPerSecond(push);
    EXPECT_GT(speed, before) << push;
    EXPECT_EQ(PadPixelsPerSecond(-push), -speed) << push;
    before = speed;
  }
  EXPECT_DOUBLE_EQ(PadPixelsPerSecond(kPadAxisMax), kPadFastestPixelsPerSecond);
  EXPECT_DOUBLE_EQ(PadPixelsPerSecond(-32768), -kPadFastestPixelsPerSecond);
}

// Fractions carry over: a gentle push moves the pointer a unit now and then, and in a second
// pushed all the way it crosses the screen (640 units across, 200 down).
TEST(PadTest, ThePointerMovesByTheClockWithFractionsCarriedOver) {
  PadPointer pointer;
  pointer.SetAxes(kPadAxisMax, kPadAxisMax);
  Point2 total;
  for (int ms = 0; ms < 1000; ++ms) {
    const Point2 step = pointer.Advance(1);
    total.x += step.x;
    total.y += step.y;
  }
  EXPECT_EQ(total, (Point2{640, 320}));

  pointer.SetAxes(-(kPadDeadZone + 2000), 0);
  const double unitsPerSecond = 2 * PadPixelsPerSecond(-(kPadDeadZone + 2000));
  int moved = 0;
  for (int ms = 0; ms < 1000; ++ms) moved += pointer.Advance(1).x;
  EXPECT_NEAR(moved, unitsPerSecond, 1.0);
  EXPECT_LT(moved, 0);

  pointer.SetAxes(0, 0);
  EXPECT_FALSE(pointer.Moving());
  EXPECT_EQ(pointer.Advance(1000), (Point2{0, 0}));
}

}  // namespace
}  // namespace tw
