// A leg played from the title menu with the built data files: a quest begun (the pilot plays the
// briefing and the voyage), each chart panel opened from the control room, speed set, a dive and
// a turn, a target picked, the leg ended with "!", the next leg begun with its voyage, and the
// program left with Escape and "y".
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

struct Point {
  int x, y;
};

class LegTest : public ::testing::Test {
 protected:
  LegTest() {
    timeline_.EveryPass([this] { pilot_.Steer(host, g); });
  }
  // Times from the first pass of the n-th leg in the game loop (the title screen shows from
  // 5.5 s on and the pilot plays the briefing and the voyage).
  void At(double seconds, std::function<void()> action, int leg = 1) {
    timeline_.After([this, leg] { return pilot_.Arrivals() >= leg; }, seconds, std::move(action));
  }
  void Key(double seconds, char c, int leg = 1) {
    At(
        seconds, [this, c] { host.Type(c); }, leg);
  }
  // A key after the credits, then "Begin new quest".
  void BeginNewQuest() {
    timeline_.At(5.5, [this] { host.Type('\r'); });
    timeline_.At(6, [this] { host.pointer = PointerSample{300, 125, true, false}; });
    timeline_.At(6.1, [this] { host.pointer.left = false; });
  }
  void Point(int x, int y) {
    host.pointer.x = 2 * x;
    host.pointer.y = y;
  }
  // A press of 0.1 s at a point found when the time comes.
  void ClickAt(double seconds, std::function<std::optional<tw::Point>()> where) {
    At(seconds, [this, where] {
      if (std::optional<tw::Point> p = where()) {
        Point(p->x, p->y);
        host.pointer.left = true;
      } else {
        ADD_FAILURE() << "nothing to click at " << host.Millis() << " ms";
      }
    });
    At(seconds + 0.1, [this] { host.pointer.left = false; });
  }
  void ClickAt(double seconds, int x, int y) {
    ClickAt(seconds, [x, y] { return tw::Point{x, y}; });
  }
  // The pointer below a pixel of this colour within [x1, x2]: the loop reads one row above it.
  std::optional<tw::Point> Control(int colour, int x1, int x2) const {
    for (int y = 0; y < 175; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (GetPixel(g.screen, x, y) == colour && GetPixel(g.screen, x, y + 1) == colour) {
          return tw::Point{x, y + 1};
        }
      }
    }
    return std::nullopt;
  }

  test::PlayFolder folder_{test::PlayFolder::Files::Built};
  FakeHost host;
  Game g{host, folder_.Data()};

 private:
  test::Timeline timeline_{host};
  test::Pilot pilot_;
};

TEST_F(LegTest, APlayedLegFromTheTitleMenuToTheExit) {
  GameState& s = g.state;
  BeginNewQuest();
  float shipsFirstLeg = 0;
  At(0, [&] { shipsFirstLeg = s.shipCount; });

  // Engine Controls: the lever to 15 knots.
  float panelOpened = 0;
  ClickAt(0.5, [&] { return Control(246, 0, 167); });
  At(0.7, [&] { panelOpened = s.panel; });
  ClickAt(1, 236, 164);
  Key(1.5, '\x1b');
  float speed = 0, moveEvery = 0;
  At(1.6, [&] { speed = s.subSpeed, moveEvery = s.moveEvery; });

  // Navigations: dive, and the right rudder.
  float navPanel = 0;
  ClickAt(2, [&] { return Control(246, 168, 287); });
  At(2.2, [&] { navPanel = s.panel; });
  ClickAt(2.5, 44, 146);
  ClickAt(3, 44, 186);
  Key(3.5, '\x1b');
  float dive = 0, rudder = 0;
  At(3.6, [&] { dive = s.diveCtl, rudder = s.rudder; });

  // Attack System: the last ship as target when it is on the chart.
  float attackPanel = 0;
  ClickAt(4, [&] { return Control(247, 168, 287); });
  At(4.2, [&] { attackPanel = s.panel; });
  size_t picked = 0;
  ClickAt(4.5, [&]() -> std::optional<tw::Point> {
    for (size_t i = static_cast<size_t>(s.shipCount); i >= 1; --i) {
      const float x = s.shipX[i] / 5, y = s.shipY[i] / 5;
      if (x > 8 && x < 312 && y > 8 && y < 133) {
        picked = i;
        return tw::Point{static_cast<int>(x), static_cast<int>(y)};
      }
    }
    return std::nullopt;
  });
  float target = 0;
  At(4.7, [&] { target = s.targetIdx; });
  Key(5, '\x1b');

  // The leg ends at once; the next one begins with its voyage, then a new fleet.
  Key(5.5, '!');
  float programAfterBang = 0;
  At(5.7, [&] { programAfterBang = static_cast<float>(s.programState); });
  uint64_t secondLeg = 0;
  At(
      0, [&] { secondLeg = host.Millis(); }, 2);
  float shipsSecondLeg = 0;
  At(
      0, [&] { shipsSecondLeg = s.shipCount; }, 2);
  Key(0.5, '\x1b', 2);
  Key(1, 'y', 2);

  EXPECT_EQ(RunGame(g, RunOptions{7u}), 0);
  ASSERT_NE(secondLeg, 0u) << "the second leg reached the game loop";
  EXPECT_LT(host.Millis(), secondLeg + 1100) << "the quit prompt ended the program";
  EXPECT_GE(shipsFirstLeg, 1);
  EXPECT_EQ(panelOpened, 1) << "Engine Controls";
  EXPECT_EQ(speed, 15);
  EXPECT_EQ(moveEvery, 1);
  EXPECT_EQ(navPanel, 3) << "Navigations";
  EXPECT_EQ(dive, -1);
  EXPECT_EQ(rudder, -1);
  EXPECT_EQ(attackPanel, 2) << "Attack System";
  ASSERT_NE(picked, 0u) << "with this seed a ship of the fleet is on the chart";
  EXPECT_EQ(target, picked);
  EXPECT_EQ(programAfterBang, static_cast<float>(ProgramState::LegSetUp)) << "the next voyage";
  EXPECT_GE(shipsSecondLeg, 1);
}

}  // namespace
}  // namespace tw
