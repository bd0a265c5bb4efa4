// The mouse driver's semantics: reset, the nesting visibility counter, buttons and limits.
#include "input/mouse.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

// Checks the mouse calls against a fake host whose pointer, buttons and presence the tests set
// directly. MouseInit comes first: it resets visibility, position and limits, and the later calls
// build on that state. Show and hide requests end in the host's shown flag, while status calls
// read the host's sample and pass it through the limits.
struct MouseTest : ::testing::Test {
  FakeHost host;
  Game g{host};
};

TEST_F(MouseTest, ResetFindsTheMouseHidesAndCentresThePointer) {
  // Starts off centre, so that 320 below can only come from the reset.
  host.pointer.x = 5;
  EXPECT_EQ(MouseInit(g), -1);
  EXPECT_FALSE(host.pointerShown);
  EXPECT_EQ(host.pointer.x, 320);
  EXPECT_EQ(host.pointer.y, 100);
}

TEST_F(MouseTest, NoMouseAnswersZero) {
  host.hasPointer = false;
  EXPECT_EQ(MouseInit(g), 0);
}

// A reset leaves the pointer one show away from visible. Each hide adds a level and each show
// removes one, but never beyond visible, so a single hide still works after surplus shows.
TEST_F(MouseTest, HidesNestAndExtraShowsDoNothing) {
  MouseInit(g);
  ShowMouse(g);
  ASSERT_TRUE(host.pointerShown);
  HideMouse(g);
  HideMouse(g);
  ShowMouse(g);
  EXPECT_FALSE(host.pointerShown) << "two hides need two shows";
  ShowMouse(g);
  EXPECT_TRUE(host.pointerShown);
  ShowMouse(g);
  EXPECT_TRUE(host.pointerShown);
  HideMouse(g);
  EXPECT_FALSE(host.pointerShown) << "the extra show was not counted";
}

TEST_F(MouseTest, StatusSamplesButtonsAndPosition) {
  MouseInit(g);
  struct Case {
    bool left, right;
    int16_t wantLeft, wantRight;
  };
  const Case cases[] = {
      {false, false, 0, 0}, {true, false, -1, 0}, {false, true, 0, -1}, {true, true, -1, -1}};
  for (const Case& c : cases) {
    host.pointer = PointerSample{301, 77, c.left, c.right};
    // Nines are values no case expects, so an output left unwritten fails.
    int16_t left = 9, right = 9, x = 0, y = 0;
    MouseStatus(g, left, right, x, y);
    EXPECT_EQ(left, c.wantLeft);
    EXPECT_EQ(right, c.wantRight);
    EXPECT_EQ(x, 301);
    EXPECT_EQ(y, 77);
  }
}

TEST_F(MouseTest, LimitsClampEveryReportedPosition) {
  MouseInit(g);
  MouseRange(g, 1, 1, 630, 196);
  // The host may report places outside the limits, even off the screen: 700,-5 has to come back as
  // 630,1 and -3,150 as 1,150.
  const PointerSample places[] = {{0, 0}, {639, 199}, {700, -5}, {-3, 150}};
  for (const PointerSample& p : places) {
    host.pointer = p;
    int16_t left, right, x, y;
    MouseStatus(g, left, right, x, y);
    EXPECT_GE(x, 1);
    EXPECT_LE(x, 630);
    EXPECT_GE(y, 1);
    EXPECT_LE(y, 196);
  }
  // The host is told, so that it draws the pointer where the driver has it; a reset frees it.
  EXPECT_EQ(host.limits, (PointerLimits{1, 1, 630, 196}));
  MouseInit(g);
  EXPECT_EQ(host.limits, PointerLimits{});
}

}  // namespace
}  // namespace tw
