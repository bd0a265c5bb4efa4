// The arsenal screen: its texts and stocks, the selected weapon's outline, the mine emblem, the
// choice of weapon by quadrant, and the loss of the submarine while it is open.
#include "combat/arsenal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "input/events.h"
#include "screen_fixture.h"

namespace tw {
namespace {

using test::At;

class ArsenalTest : public test::ScreenTest {
 protected:
  ArsenalTest() : ScreenTest(20000) {}

  // A click at screen pixel (x, y): pressed at pass n, released five passes later.
  void ClickAt(uint64_t n, double x, int y) {
    AtPass(n, [this, x, y] { host.pointer = {static_cast<int>(2 * x), y, true, false}; });
    AtPass(n + 5, [this] { host.pointer.left = false; });
  }
  void EscapeAt(uint64_t n) {
    AtPass(n, [this] { host.Type('\x1b'); });
  }
  std::string Text(int row, int column, size_t length) const {
    const Screen& s = g.screen;
    const auto from = s.textCells.begin() + (row - 1) * s.textCols + (column - 1);
    return std::string(from, from + static_cast<long>(length));
  }
};

TEST_F(ArsenalTest, TheTextsAndStocksStandInTheirQuadrants) {
  g.state.missiles = 0;
  g.state.homingDevices = -3;  // only a bad saved quest gets here
  DrawArsenal(g);
  struct Case {
    int row, column;
    std::string text;
  };
  const Case cases[] = {
      {4, 10, "nuclear"}, {5, 10, "warheads"}, {6, 14, " 10 "},    {13, 10, "nuclear"},
      {14, 11, "mines"},  {15, 13, " 20 "},    {21, 11, "poopy"},  {22, 10, "torpedos"},
      {23, 12, " 999 "},  {8, 29, "atomic"},   {9, 29, "missle"},  {10, 28, "launcher"},
      {11, 31, " 0 "},    {20, 29, "homing"},  {21, 29, "device"}, {22, 32, "-3 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.row, c.column, c.text.size()), c.text) << c.row << "," << c.column;
  }
  EXPECT_EQ(g.screen.textColour, 66);
}

TEST_F(ArsenalTest, OnlyTheSelectedWeaponsQuadrantIsOutlined) {
  // A point on the top edge of each quadrant, clear of the texts and the emblem.
  const std::array<std::pair<int, int>, 5> edges = {
      {{70, 0}, {70, 68}, {70, 141}, {230, 0}, {230, 138}}};
  const std::array<const char*, 6> names = {"Warhead", "Mine",   "Torpedo",
                                            "Missile", "Homing", "Nuke"};
  for (size_t n = 0; n < names.size(); ++n) {
    g.state.weaponName = names[n];
    g.state.chartShown = 1;
    FillBox(g.screen, 0, 0, 319, 199, 31);
    DrawArsenal(g);
    for (size_t q = 0; q < edges.size(); ++q) {
      EXPECT_EQ(At(g.screen, edges[q].first, edges[q].second), q == n ? 31 : 0)
          << names[n] << ", quadrant " << q;
    }
    EXPECT_EQ(g.state.chartShown, 0) << "the tick keeps off the chart's information area";
  }
}

TEST_F(ArsenalTest, TheMineEmblemIsTwentyPaintedDiscs) {
  DrawArsenal(g);
  EXPECT_EQ(At(g.screen, 30, 100), 243) << "innermost";
  // The disc of radius r is colour 246 - r; the arcs over it cross row 100 further out.
  for (int d = 5; d <= 15; ++d) {
    EXPECT_EQ(At(g.screen, 30 + d, 100), 246 - d) << d;
    EXPECT_EQ(At(g.screen, 30 - d, 100), 246 - d) << -d;
  }
  EXPECT_EQ(At(g.screen, 30, 78), 224) << "outermost, at the top";
  EXPECT_EQ(At(g.screen, 30, 76), 0);
}

TEST_F(ArsenalTest, AClickedQuadrantChoosesAtOnceAndTheArsenalStaysOpen) {
  struct Case {
    double x;
    int y;
    const char* weapon;
  };
  const Case cases[] = {{230, 60, "Missile"}, {50, 100, "Mine"},   {300, 190, "Homing"},
                        {142, 60, "Homing"},  // on the edge between two quadrants: no choice
                        {20, 160, "Torpedo"}, {10, 10, "Warhead"}, {160, 150, "Homing"}};
  std::vector<std::string> chosen;
  uint64_t n = 10;
  for (const Case& c : cases) {
    ClickAt(n, c.x, c.y);
    AtPass(n + 2, [&] { chosen.push_back(g.state.weaponName); });  // still pressed
    n += 20;
  }
  EscapeAt(n);
  WeaponsArsenal(g);
  ASSERT_EQ(chosen.size(), std::size(cases));
  for (size_t i = 0; i < chosen.size(); ++i) EXPECT_EQ(chosen[i], cases[i].weapon) << i;
  EXPECT_EQ(host.passes, n) << "open until Escape";
  EXPECT_EQ(g.state.weaponName, "Homing") << "Escape keeps the last choice";
  EXPECT_EQ(At(g.screen, 230, 138), 31);
  EXPECT_EQ(At(g.screen, 70, 0), 0) << "the earlier choice's outline is gone";
  EXPECT_EQ(g.mouse.visibility, 0);
}

// The press that opened the arsenal (from the control room's rack or from the weapon line) is
// still down on entry: it chooses nothing; a press made inside the arsenal does.
TEST_F(ArsenalTest, TheOpeningPressChoosesNothing) {
  for (const auto& [x, y] : {std::pair{80.0, 121}, std::pair{150.0, 180}}) {
    script.Clear();
    host.passes = 0;
    g.state.weaponName = "Warhead";
    host.pointer = {static_cast<int>(2 * x), y, true, false};  // held from the opening click
    std::string whileHeld;
    AtPass(30, [&] { whileHeld = g.state.weaponName; });
    AtPass(40, [this] { host.pointer.left = false; });
    ClickAt(50, 50, 100);  // the mine quadrant
    EscapeAt(70);
    WeaponsArsenal(g);
    EXPECT_EQ(whileHeld, "Warhead") << x << "," << y;
    EXPECT_EQ(g.state.weaponName, "Mine") << x << "," << y;
  }
}

// What the tick does when it finds the submarine beyond saving.
void WreckTheSubmarine(Game& game) {
  game.state.subDamage = 100;
}

TEST_F(ArsenalTest, TheArsenalClosesWhenTheSubmarineIsLost) {
  struct Case {
    const char* what;
    float damage;
    bool byTheTick;
    float voyageEnd;
  };
  const Case cases[] = {{"damage 99 keeps it open", 99, false, 0},
                        {"damage 99.5 closes it", 99.5f, false, 2},
                        {"the tick runs while it is open", 100, true, 2}};
  for (const Case& c : cases) {
    g.state.voyageEnd = 0;
    g.state.subDamage = 0;
    host.passes = 0;
    script.Clear();
    if (c.byTheTick) {
      BindTimer(g, 1, WreckTheSubmarine);
      SetTimer(g, EventState::On);
    } else {
      AtPass(50, [&] { g.state.subDamage = c.damage; });
    }
    EscapeAt(3000);
    WeaponsArsenal(g);
    SetTimer(g, EventState::Off);
    EXPECT_EQ(g.state.voyageEnd, c.voyageEnd) << c.what;
    EXPECT_EQ(host.passes < 3000, c.voyageEnd == 2) << c.what;
  }
}

}  // namespace
}  // namespace tw
