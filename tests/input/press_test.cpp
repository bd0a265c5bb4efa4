// The press each screen that takes clicks acts on: one that is the screen's first input counts,
// a button held since before the screen opened does nothing until it is pressed again.
#include "input/press.h"

#include <gtest/gtest.h>

#include <string>

#include "campaign/ports.h"
#include "case_names.h"
#include "combat/arsenal.h"
#include "screen_fixture.h"
#include "sea/chart.h"
#include "sea/periscope.h"

namespace tw {
namespace {

struct PressCase : test::Case<PressCase> {  // the screen's name
  void (*open)(Game&);
  int x, y;                           // a pixel inside one of the screen's boxes
  float (*effect)(const GameState&);  // what that box changes
};

const PressCase kScreens[] = {
    {"purchase", PurchaseWeapons, 70, 30, [](const GameState& s) { return s.warheads; }},
    {"arsenal", WeaponsArsenal, 70, 100,
     [](const GameState& s) { return s.weaponName == "Mine" ? 1.0f : 0.0f; }},
    {"periscope", PeriscopeScreen, 27, 182, [](const GameState& s) { return s.lookDir; }},
    {"engine controls", [](Game& g) { ChartScreen(g, 1); }, 230, 160,
     [](const GameState& s) { return s.subSpeed; }},
};

class PressTest : public test::ScreenTest, public ::testing::WithParamInterface<PressCase> {
 protected:
  PressTest() : ScreenTest(2000) {
    g.state.mapCol = 1;  // a port's sector, with cash to buy there
    g.state.mapRow = 3;
    g.state.cash = 100000;
  }
  void PressAt(uint64_t pass, bool down) {
    const PressCase& c = GetParam();
    AtPass(pass, [this, c, down] { host.pointer = {2 * c.x, c.y, down, false}; });
  }
  float Effect() const { return GetParam().effect(g.state); }
  void Open() {
    AtPass(40, [this] { host.Type('\x1b'); });
    GetParam().open(g);
    ASSERT_EQ(host.quit, std::nullopt) << "the screen did not end";
  }
};

// The pointer already rests on the box; the press comes in the screen's first wait.
TEST_P(PressTest, APressThatIsTheFirstInputCounts) {
  host.pointer = {2 * GetParam().x, GetParam().y, false, false};
  PressAt(1, true);
  PressAt(5, false);
  const float before = Effect();
  Open();
  EXPECT_NE(Effect(), before);
}

TEST_P(PressTest, AButtonHeldSinceBeforeTheOpeningDoesNothingUntilPressedAgain) {
  host.pointer = {2 * GetParam().x, GetParam().y, true, false};
  const float before = Effect();
  float whileHeld = 0;
  AtPass(15, [this, &whileHeld] { whileHeld = Effect(); });
  PressAt(20, false);
  PressAt(25, true);
  PressAt(30, false);
  Open();
  EXPECT_EQ(whileHeld, before);
  EXPECT_NE(Effect(), before);
}

INSTANTIATE_TEST_SUITE_P(Screens, PressTest, ::testing::ValuesIn(kScreens), test::CaseNames{});

}  // namespace
}  // namespace tw
