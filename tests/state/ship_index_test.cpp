// How a stored real names a slot of the ship and mine tables: one rule for every screen.
#include "state/ship_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

TEST(ShipIndex, AStoredIndexIsRoundedHalvesToEvenAndOutsideTheTableIsNone) {
  struct Case {
    float index;
    std::size_t slot;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {1, 1},      {15, 15},   {1.4f, 1}, {1.6f, 2}, {1.5f, 2},  {2.5f, 2},
      {14.5f, 14}, {0, 0},     {0.5f, 0}, {0.6f, 1}, {15.5f, 0}, {16, 0},
      {-1, 0},     {-0.4f, 0}, {NAN, 0},  {inf, 0},  {-inf, 0},  {1e30f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ShipSlot(c.index), c.slot) << c.index;
}

// Here the fraction is dropped: 2.7 gives 2. The same count is held to each table's own end, so 20
// allows 15 ships but 20 mines. Negative counts and NaN give 0, so a loop from 1 does nothing.
TEST(ShipIndex, ALoopBoundIsRoundedDownAndHeldToTheTable) {
  struct Case {
    float count;
    std::size_t ships, mines;
  };
  const Case cases[] = {
      {0, 0, 0},    {0.9f, 0, 0}, {1, 1, 1},    {2.7f, 2, 2}, {15, 15, 15},
      {20, 15, 20}, {35, 15, 35}, {99, 15, 35}, {-3, 0, 0},   {NAN, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShipsUpTo(c.count), c.ships) << c.count;
    EXPECT_EQ(MinesUpTo(c.count), c.mines) << c.count;
  }
}

}  // namespace
}  // namespace tw
