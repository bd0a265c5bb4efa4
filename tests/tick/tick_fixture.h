// A quiet sea for tick tests, set up by hand, and a log of the message boxes the tick shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/rounding.h"
#include "fake_host.h"
#include "game/game.h"
#include "tick/tick.h"

namespace tw {

// A message box writes its text on row 10 before each of its four 0.2 s waits. The log takes
// the row on every pass and blanks it again, so each box leaves four entries.
class MessageLog {
 public:
  void Attach(FakeHost& host, Screen& screen) {
    screen_ = &screen;
    host.onPass = [this](FakeHost&) { TakeRow(); };
  }

  std::vector<std::string> Messages() const {
    EXPECT_EQ(entries_.size() % 4, 0u) << "a message box shown a partial number of times";
    std::vector<std::string> boxes;
    for (std::size_t i = 0; i + 3 < entries_.size(); i += 4) boxes.push_back(entries_[i]);
    return boxes;
  }

  void Clear() { entries_.clear(); }

 private:
  void TakeRow() {
    const auto cols = static_cast<std::size_t>(screen_->textCols);
    const auto first = screen_->textCells.begin() + static_cast<std::ptrdiff_t>(9 * cols);
    const auto last = first + static_cast<std::ptrdiff_t>(cols);
    std::string row(first, last);
    const auto begin = row.find_first_not_of(' ');
    if (begin == std::string::npos) return;
    entries_.push_back(row.substr(begin, row.find_last_not_of(' ') - begin + 1));
    std::fill(first, last, ' ');
  }

  Screen* screen_ = nullptr;
  std::vector<std::string> entries_;
};

using Messages = std::vector<std::string>;

// A seed after which the first draw, rolled as the tick rolls it, shows `face` of `sides`.
inline uint32_t SeedForFirstRoll(int sides, int face) {
  for (uint32_t seed = 1; seed < 100000; ++seed) {
    Random r;
    r.Seed(seed);
    if (Int(r.Next() * static_cast<float>(sides)) + 1 == face) return seed;
  }
  ADD_FAILURE() << "no seed rolls " << face << " of " << sides;
  return 0;
}

// The submarine at the chart's centre, 100 m down and stopped; one calm destroyer lying still
// far away; no screen open, the pointer below the chart.
struct TickTest : ::testing::Test {
  FakeHost host;
  Game g{host};
  GameState& s = g.state;
  MessageLog log;

  void SetUp() override {
    log.Attach(host, g.screen);
    s.subX = 750;
    s.subY = 400;
    s.subDepth = 100;
    s.moveEvery = -1;
    s.subHeading = 3;
    s.targetIdx = 1;
    s.mouseY = 150;
    s.shipCount = 1;
    PlaceShip(1, 300, 200);
  }

  void PlaceShip(int i, float x, float y, float type = 1, float speed = 5, float heading = 9) {
    const auto slot = static_cast<std::size_t>(i);
    s.shipX[slot] = x;
    s.shipY[slot] = y;
    s.shipType[slot] = type;
    s.shipSpeed[slot] = speed;
    s.shipHeading[slot] = heading;
    s.shipStatus[slot] = 0;
    s.shipAlert[slot] = 0;
  }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) SimulationTick(g);
  }
};

}  // namespace tw
