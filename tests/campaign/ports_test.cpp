// The port call: repair costs and earnings, the choice of option with the arrow keys, the save,
// and the purchase screen with its prices and its one-weapon-a-click loop.
#include "campaign/ports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/data_folder.h"
#include "fake_host.h"
#include "game/game.h"
#include "host/host_test_files.h"
#include "input/mouse.h"

namespace tw {
namespace {

// Arrow keys carry no character, so their first field is 0 and the second field alone tells up
// (72) from down (80).
constexpr KeyPress kUp{0, 72, 0};
constexpr KeyPress kDown{0, 80, 0};
constexpr KeyPress kEnter{'\r', 28, 0};
constexpr KeyPress kEscape{27, 1, 0};
constexpr KeyPress kSpace{' ', 57, 0};

// Plays a port call against a timetable: tests file keys, clicks and checks under a time, then
// call the game, and each pass of the host runs what is due at that moment. That is how a test can
// look at the screen while the game's own loop still has control.
class PortTest : public ::testing::Test {
 protected:
  PortTest() {
    MouseInit(g);
    LoadNewQuestDefaults(g.state);
    host.onPass = [this](FakeHost& h) {
      if (h.passes > kPassLimit) h.quit = 1;  // a screen that never ends fails, not hangs
      // The lookup wants the exact millisecond, so an act filed for a time already past never
      // runs; later rounds of a test therefore count from Now().
      const auto due = script.find(h.Millis());
      if (due != script.end()) {
        for (auto& act : due->second) act();
      }
      // A message may be gone again before the visit returns, so row 10 is gathered on every pass;
      // the set keeps each distinct text once.
      if (watchMessages) messages.insert(Text(10, 1, 40));
    };
  }

  double Now() const { return static_cast<double>(host.Millis()) / 1000; }
  void At(double seconds, std::function<void()> act) {
    // The half rounds to the nearest millisecond. Times built by adding 0.1 fall a hair short: ten
    // such steps give 999.99..., which plain truncation would file under 999 instead of 1000.
    script[static_cast<uint64_t>(seconds * 1000 + 0.5)].push_back(std::move(act));
  }
  // Keys one after another, `gap` seconds apart, from `start`.
  void Keys(double start, std::vector<KeyPress> keys, double gap = 0.1) {
    for (const KeyPress& k : keys) {
      At(start, [this, k] { host.keys.push_back(k); });
      start += gap;
    }
  }
  void PressAt(double seconds, int x, int y) {
    // The pointer's x is held at twice the screen column, so column 70 is stored as 140; y is
    // stored as given.
    At(seconds, [this, x, y] { host.pointer = {2 * x, y, true, false}; });
  }
  void ReleaseAt(double seconds) {
    At(seconds, [this] { host.pointer.left = false; });
  }
  std::string Text(int row, int column, size_t length) const {
    const Screen& s = g.screen;
    // Rows and columns count from 1 and the grid is stored row after row: Text(4, 3, 23) starts at
    // cell 3 * textCols + 2. Nothing stops a long length from running on into the next row.
    const auto from = s.textCells.begin() + (row - 1) * s.textCols + (column - 1);
    return std::string(from, from + static_cast<long>(length));
  }
  int TextColour(int row, int column) const {
    const Screen& s = g.screen;
    return s.textAttrs[static_cast<size_t>((row - 1) * s.textCols + (column - 1))];
  }
  // The number printed at (row, column) after a "$".
  float PriceAt(int row, int column) const {
    const std::string text = Text(row, column, 8);
    EXPECT_EQ(text[0], '$') << row << "," << column;
    // Conversion starts after the "$", skips blanks and stops at the first character that is not
    // part of a number, so eight cells can be read whatever the price's width.
    return std::strtof(text.c_str() + 1, nullptr);
  }
  void RunVisit() {
    // A quit left by an earlier visit would cut this one short. A failed ASSERT leaves only this
    // function, and the calling test goes on.
    ASSERT_EQ(host.quit, std::nullopt);
    VisitPort(g);
    ASSERT_LT(host.passes, kPassLimit) << "the port call did not end";
  }

  static constexpr uint64_t kPassLimit = 60000;
  // Declared ahead of the game because members are built in this order and the game's data folder
  // needs the directory's path; it is also destroyed after the game.
  test::TempDir dir;
  FakeHost host;
  Game g{host, DataFolder(dir.path())};
  std::map<uint64_t, std::vector<std::function<void()>>> script;
  bool watchMessages = false;
  std::set<std::string> messages;
};

TEST(RepairCost, IsTheDamageTimesTheSinglePrecisionRateTruncated) {
  struct Case {
    float damage, cost;
  };
  // 50 and 100 together pin the truncation: a cost of 12243 for 100 means a rate of at least
  // 122.43, so 50 comes to at least 6121.5, which rounding would make 6122.
  const Case cases[] = {{37.5f, 4591}, {50, 6121}, {0, 0}, {1, 122}, {99, 12120}, {100, 12243}};
  for (const Case& c : cases) EXPECT_EQ(RepairCost(c.damage), c.cost) << c.damage;
}

TEST_F(PortTest, ARepairThatTheCashCoversMendsTheHullAndOneItCannotChangesNothing) {
  struct Case {
    float damage, cash;
    const char* cost;
    const char* outcome;
    float cashAfter, damageAfter;
  };
  // The last two cases sit on the boundary: cash equal to the cost is enough and leaves 0, while
  // one dollar less leaves both cash and damage untouched.
  const Case cases[] = {
      {37.5f, 20000, "$ 4591", "Now repairing sub...", 15409, 0},
      {50, 6121, "$ 6121", "Now repairing sub...", 0, 0},
      {50, 6120, "$ 6121", "Not enough money", 6120, 50},
  };
  for (const Case& c : cases) {
    g.state.subDamage = c.damage;
    g.state.cash = c.cash;
    Keys(Now() + 3, {kSpace});
    RepairSub(g);
    EXPECT_EQ(Text(4, 3, 20 + std::string(c.cost).size()),
              std::string("Repairing sub costs ") + c.cost);
    EXPECT_EQ(Text(7, 2, std::string(c.outcome).size()), c.outcome);
    EXPECT_EQ(g.state.cash, c.cashAfter) << c.cash;
    EXPECT_EQ(g.state.subDamage, c.damageAfter) << c.cash;
    if (c.damageAfter == 0) {
      EXPECT_EQ(Text(16, 10, 20), "Sub repaired to 100%");
    }
    // A key left in either queue would be taken by the next case's screen before its own key is
    // due.
    host.keys.clear();
    g.events.keys.clear();
  }
}

TEST_F(PortTest, EarningsPayForEveryShipSunkAndRaiseTheScore) {
  g.state.score = 100;
  // Two ships of type 1, destroyers, and one of type 4, a tanker: 2 * 10430 + 7205 = 28065.
  for (float type : {1.0f, 1.0f, 4.0f}) AddSunkShip(g.state, type);
  Keys(5, {kSpace});
  ReceiveEarnings(g);
  EXPECT_EQ(g.state.cash, 20000 + 28065);
  EXPECT_EQ(g.state.score, 100 + 1559);
  EXPECT_EQ(g.state.sunkCount, 0);
  EXPECT_EQ(Text(4, 3, 23), "$7,205 for every tanker");
  EXPECT_EQ(Text(5, 3, 27), "$10,430 for every Destroyer");
  EXPECT_EQ(Text(6, 3, 31), "$14,330 for every Heavy Cruiser");
  EXPECT_EQ(Text(7, 3, 33), "$19,530 for every Aircaft Carrier");
  EXPECT_EQ(Text(10, 4, 11), "Ships Sunk:");
  EXPECT_EQ(Text(12, 1, 17), "    one Destroyer");
  EXPECT_EQ(Text(13, 1, 17), "    one Destroyer");
  EXPECT_EQ(Text(14, 1, 14), "    one Tanker");
  EXPECT_EQ(Text(16, 1, 31), "Your sinkage amounts to $ 28065");
  EXPECT_GE(host.Millis(), 3000u) << "a second for each ship";
}

TEST_F(PortTest, TheArrowsStopAtTheEndsOfTheMenu) {
  struct Case {
    float option;
    KeyPress key;
    int highlightedRow;
  };
  // Option n is drawn on row 18 + n, with n from 0 to 4. The first two cases push past an end and
  // must stay; the other two step inward, from 0 to row 19 and from 4 to row 21.
  const Case cases[] = {{0, kUp, 18}, {4, kDown, 22}, {0, kDown, 19}, {4, kUp, 21}};
  for (const Case& c : cases) {
    g.state.portOption = c.option;
    DrawPortScreen(g);
    DrawPortOptions(g);
    float seen = -1;
    int colour = 0;
    const double t = Now();
    Keys(t + 0.1, {c.key});
    // Looks a tenth of a second after the arrow, while the menu is still up, and only then presses
    // Enter; afterwards the visit would have moved the option on.
    At(t + 0.2, [&] {
      seen = g.state.portOption;
      colour = TextColour(c.highlightedRow, 12);
      host.keys.push_back(kEnter);
    });
    // Leaves at once from "Leave Port"; anything else is left through its own keys here.
    if (c.highlightedRow != 18) {
      // Escape closes a screen the option may have opened. Five Ups reach "Leave Port" from any
      // row, since spare ones stop at the top; Enter then leaves and the space ends the map.
      Keys(t + 0.5, {kEscape, kUp, kUp, kUp, kUp, kUp, kEnter, kSpace}, 0.3);
    } else {
      Keys(t + 0.5, {kSpace});
    }
    g.state.cash = 0;  // "Purchase Weapons" does nothing without cash
    RunVisit();
    EXPECT_EQ(seen, static_cast<float>(c.highlightedRow - 18)) << c.option;
    EXPECT_EQ(colour, 15) << c.option;
    EXPECT_EQ(g.state.portOption, 0);
  }
}

TEST_F(PortTest, TheOptionOfTheLastCallIsStillChosenAtTheNext) {
  g.state.portOption = 2;               // left so by an earlier call
  Keys(0.1, {kEnter});                  // saves at once
  Keys(2, {kUp, kUp, kEnter, kSpace});  // then leaves
  bool savedBeforeLeaving = false;
  int highlightAfterSave = 0;
  // Falls between the Enter at 0.1 and the first Up at 2, so a file found here was written by the
  // save and not on leaving.
  At(1.5, [&] {
    savedBeforeLeaving = g.data.HasRegularFile("game.vq!");
    highlightAfterSave = TextColour(20, 12);
  });
  RunVisit();
  EXPECT_TRUE(savedBeforeLeaving);
  EXPECT_EQ(highlightAfterSave, 15) << "the redrawn menu keeps \"Save Quest\" highlighted";
}

TEST_F(PortTest, ASaveThatFailsSaysSo) {
  // The good save must come first, because the write failure is switched on for the second round
  // in the same folder.
  for (bool fail : {false, true}) {
    if (fail) g.data.FailWritesAt(DataFolder::WriteStep::Rename);
    g.state.portOption = 2;
    // Without this the first round's "Quest Saved" would still be in the set and break the check
    // that the failed save never claims success.
    messages.clear();
    watchMessages = true;
    const double t = Now();
    Keys(t + 0.1, {kEnter});
    Keys(t + 2, {kUp, kUp, kEnter, kSpace});
    RunVisit();
    const std::string said = fail ? "Quest NOT saved" : "Quest Saved";
    bool shown = false;
    for (const std::string& m : messages) shown = shown || m.find(said) != std::string::npos;
    EXPECT_TRUE(shown) << said;
    if (!fail) continue;
    for (const std::string& m : messages) EXPECT_EQ(m.find("Quest Saved"), std::string::npos);
  }
}

TEST_F(PortTest, LeavingShowsTheWorldMapWithTheSectorOutlined) {
  g.state.mapCol = 3;
  g.state.mapRow = 2;
  Keys(0.1, {kEnter});
  int corner = -1;
  // Read before the space at 0.6 ends the map; the index is row 50 of 320 pixels, plus column 160.
  At(0.5, [&] { corner = g.screen.ActivePixels()[50 * 320 + 160]; });
  Keys(0.6, {kSpace});
  RunVisit();
  EXPECT_EQ(corner, 31) << "the corner (160, 50) of sector 3, 2";
}

class PurchaseTest : public PortTest {
 protected:
  PurchaseTest() {
    g.state.mapCol = 1;  // Haiti: 3275, 2650, 1960, 10025
    g.state.mapRow = 3;
    g.state.cash = 100000;
  }
};

TEST_F(PurchaseTest, TheShownPriceIsThePriceCharged) {
  struct Case {
    int x, y;  // a point of the weapon's quadrant
    int priceRow, priceColumn;
    float GameState::*stock;
    float price;
  };
  const Case cases[] = {
      {70, 30, 7, 11, &GameState::warheads, 3275},
      {70, 100, 16, 11, &GameState::mines, 2650},
      {230, 60, 12, 29, &GameState::missiles, 10025},
      {230, 190, 23, 29, &GameState::homingDevices, 1960},
  };
  for (const Case& c : cases) {
    // Cash and stock carry over from one case to the next, so each purchase is measured against
    // the values just before it.
    const float cash = g.state.cash;
    const float stock = g.state.*c.stock;
    const double t = Now();
    PressAt(t + 0.1, c.x, c.y);
    ReleaseAt(t + 0.2);
    Keys(t + 0.3, {kEscape});
    PurchaseWeapons(g);
    EXPECT_EQ(PriceAt(c.priceRow, c.priceColumn), c.price) << c.x << "," << c.y;
    EXPECT_EQ(cash - g.state.cash, c.price) << c.x << "," << c.y;
    EXPECT_EQ(g.state.*c.stock, stock + 1) << c.x << "," << c.y;
  }
  EXPECT_EQ(g.state.torpedoes, 999) << "torpedoes are not sold";
}

TEST_F(PurchaseTest, HoldingTheButtonBuysOnceAndTheScreenFollows) {
  PressAt(0.1, 70, 30);  // held for half a second
  ReleaseAt(0.6);
  PressAt(0.7, 70, 30);
  ReleaseAt(0.8);
  std::string afterOne;
  // Taken between the two presses: half a second of holding has bought one warhead, 100000 - 3275
  // = 96725. The second press, after a release, makes it 93450.
  At(0.65, [&] { afterOne = Text(5, 12, 4) + "|" + Text(22, 1, 14); });
  Keys(1, {kEscape});
  PurchaseWeapons(g);
  EXPECT_EQ(afterOne, " 11 | Cash  $ 96725");  // the box's fill hides what the grid still holds
  EXPECT_EQ(g.state.warheads, 12);
  EXPECT_EQ(g.state.cash, 100000 - 2 * 3275);
  EXPECT_EQ(Text(5, 12, 4), " 12 ");
  EXPECT_EQ(Text(22, 1, 14), " Cash  $ 93450");
}

TEST_F(PurchaseTest, AButtonAlreadyDownWhenTheScreenOpensBuysNothing) {
  // Set by hand in doubled form, this is column 70, the same warhead quadrant that sells in the
  // tests above; the button is never released here.
  host.pointer = {140, 30, true, false};
  Keys(0.5, {kEscape});
  PurchaseWeapons(g);
  EXPECT_EQ(g.state.warheads, 10);
  EXPECT_EQ(g.state.cash, 100000);
}

TEST_F(PurchaseTest, ASectorWithoutAPortShowsTheLastPrices) {
  struct Case {
    float column, row;
    float prices[4];  // as shown: warheads, mines, homing devices, missiles
  };
  // The order matters, as each row builds on the one before: 4, 3 repeats the prices of 3, 2, and
  // 4, 4 then replaces them. The fixture's Haiti is never drawn, so the first row still finds
  // zeros.
  const Case cases[] = {
      {4, 1, {0, 0, 0, 0}},  // before any port
      {3, 2, {5685, 3125, 990, 12375}},
      {4, 3, {5685, 3125, 990, 12375}},
      {4, 4, {1107, 1930, 2425, 21105}},
  };
  for (const Case& c : cases) {
    g.state.mapCol = c.column;
    g.state.mapRow = c.row;
    DrawPurchaseScreen(g);
    EXPECT_EQ(PriceAt(7, 11), c.prices[0]) << c.column << "," << c.row;
    EXPECT_EQ(PriceAt(16, 11), c.prices[1]) << c.column << "," << c.row;
    EXPECT_EQ(PriceAt(23, 29), c.prices[2]) << c.column << "," << c.row;
    EXPECT_EQ(PriceAt(12, 29), c.prices[3]) << c.column << "," << c.row;
  }
}

}  // namespace
}  // namespace tw
