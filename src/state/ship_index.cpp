/*
 * Turns the state's reals into table slots and loop bounds that stay inside the ship and mine
 * tables, NaN included.
 */
#include "state/ship_index.h"

#include <cmath>

#include "base/rounding.h"
#include "state/game_state.h"

namespace tw {

namespace {

std::size_t SlotsUpTo(float count, std::size_t last) {
  if (!(count >= 1)) return 0;
  return count >= static_cast<float>(last) ? last : static_cast<std::size_t>(count);
}

}  // namespace

std::size_t ShipSlot(float index) {
  if (!(index >= 0.5f && index <= static_cast<float>(kLastShip) + 0.5f)) return 0;
  const long slot = RoundHalfEven(index);
  // Halves go to even, so 0.5 becomes 0 and 15.5 becomes 16: both pass the range test above.
  if (slot < 1 || slot > static_cast<long>(kLastShip)) return 0;
  return static_cast<std::size_t>(slot);
}

std::size_t ShipsUpTo(float count) {
  return SlotsUpTo(count, kLastShip);
}

std::size_t MinesUpTo(float count) {
  return SlotsUpTo(count, kLastMine);
}

}  // namespace tw
