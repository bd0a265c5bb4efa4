// A leg played from the title menu with the built data files: a quest begun, each chart panel
// opened from the control room, speed set, a dive and a turn, a target picked, the leg ended with
// "!", the next leg begun, and the program left with Escape and "y".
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
  void At(double seconds, std::function<void()> action) {
    timeline_.At(seconds, std::move(action));
  }
  void Key(double seconds, char c) {
    At(seconds, [this, c] { host.Type(c); });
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
};

TEST_F(LegTest, APlayedLegFromTheTitleMenuToTheExit) {
  GameState& s = g.state;
  Key(5.5, '\r');        // after the credits
  ClickAt(6, 150, 125);  // "Begin new quest"
  Key(6.5, 'a');         // after the briefing's preview of the control room
  float shipsFirstLeg = 0;
  At(7, [&] { shipsFirstLeg = s.shipCount; });

  // Engine Controls: the lever to 15 knots.
  float panelOpened = 0;
  ClickAt(7.5, [&] { return Control(246, 0, 167); });
  At(7.7, [&] { panelOpened = s.panel; });
  ClickAt(8, 236, 164);
  Key(8.5, '\x1b');
  float speed = 0, moveEvery = 0;
  At(8.6, [&] { speed = s.subSpeed, moveEvery = s.moveEvery; });

  // Navigations: dive, and the right rudder.
  float navPanel = 0;
  ClickAt(9, [&] { return Control(246, 168, 287); });
  At(9.2, [&] { navPanel = s.panel; });
  ClickAt(9.5, 44, 146);
  ClickAt(10, 44, 186);
  Key(10.5, '\x1b');
  float dive = 0, rudder = 0;
  At(10.6, [&] { dive = s.diveCtl, rudder = s.rudder; });

  // Attack System: the last ship as target when it is on the chart.
  float attackPanel = 0;
  ClickAt(11, [&] { return Control(247, 168, 287); });
  At(11.2, [&] { attackPanel = s.panel; });
  size_t picked = 0;
  ClickAt(11.5, [&]() -> std::optional<tw::Point> {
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
  At(11.7, [&] { target = s.targetIdx; });
  Key(12, '\x1b');

  // The leg ends at once; the next one begins with a new fleet.
  Key(12.5, '!');
  float programAfterBang = 0;
  At(12.7, [&] { programAfterBang = static_cast<float>(s.programState); });
  Key(13, '\x1b');
  Key(13.5, 'y');

  EXPECT_EQ(RunGame(g, RunOptions{7u}), 0);
  EXPECT_LT(host.Millis(), 13600u) << "the quit prompt ended the program";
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
  EXPECT_EQ(programAfterBang, static_cast<float>(ProgramState::AtSea)) << "the next leg";
}

}  // namespace
}  // namespace tw
