// HandleButton's rules: strict edges, the panelChoice check, the pointer and the text colour.
#include "combat/buttons.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "input/mouse.h"
#include "state/game.h"

namespace tw {
namespace {

// Drives HandleButton by writing the pointer's place straight into g.state, calling it with a box
// and a code, then reading back panelChoice, the text colour and the pointer. The constructor
// starts the mouse and shows the pointer, so each test begins with it visible. panelChoice is both
// an input and the result, so the loops clear it between calls.
struct ButtonsTest : ::testing::Test {
  ButtonsTest() {
    MouseInit(g);
    MouseCursor(g, 1);
  }
  void PointAt(float x, float y) {
    g.state.mouseX = x;
    g.state.mouseY = y;
  }
  FakeHost host;
  Game g{host};
};

TEST_F(ButtonsTest, OnlyAPointerStrictlyInsideTheBoxActs) {
  struct Case {
    float x, y;
    bool acts;
  };
  const Case cases[] = {{150, 125, true},  {96.5f, 115, true}, {96, 125, false},
                        {229, 125, false}, {150, 114, false},  {150, 134, false},
                        {95, 125, false},  {150, 140, false}};
  for (const Case& c : cases) {
    // Without the reset, the miss at x = 96 would read the 1 left by the hit at x = 96.5.
    g.state.panelChoice = 0;
    PointAt(c.x, c.y);
    HandleButton(g, 96, 114, 229, 134, 22);
    EXPECT_EQ(g.state.panelChoice, c.acts ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST_F(ButtonsTest, TheMenuCodesChooseTheirItems) {
  struct Case {
    float code, choice;
  };
  // The box spans the whole screen with the pointer well inside, so the code alone decides the
  // choice.
  for (const Case& c : {Case{22, 1}, Case{23, 2}, Case{28, 3}}) {
    g.state.panelChoice = 0;
    PointAt(150, 150);
    HandleButton(g, 0, 0, 319, 199, c.code);
    EXPECT_EQ(g.state.panelChoice, c.choice) << c.code;
  }
}

TEST_F(ButtonsTest, ABoxWhoseCodeIsTheCurrentChoiceDoesNothing) {
  // The pointer is inside the box, so only the match of choice and code can stop the call.
  g.state.panelChoice = 22;
  SetTextColor(g.screen, 4);
  PointAt(150, 125);
  HandleButton(g, 96, 114, 229, 134, 22);
  EXPECT_EQ(g.state.panelChoice, 22);
  EXPECT_EQ(g.screen.textColour, 4) << "nothing at all happens";
}

TEST_F(ButtonsTest, AfterAnActionTheTextColourIs31AndThePointerShowsAgain) {
  SetTextColor(g.screen, 4);
  PointAt(150, 125);
  HandleButton(g, 96, 114, 229, 134, 22);
  EXPECT_EQ(g.screen.textColour, 31);
  EXPECT_TRUE(host.pointerShown);
  EXPECT_EQ(g.mouse.visibility, 0);
  // Called where the pointer is already hidden, it leaves it hidden.
  MouseCursor(g, 2);
  g.state.panelChoice = 0;
  HandleButton(g, 96, 114, 229, 134, 23);
  EXPECT_FALSE(host.pointerShown);
}

}  // namespace
}  // namespace tw
