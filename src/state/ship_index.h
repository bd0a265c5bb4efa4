// How a value of the state names a ship or a mine of the tables. The state holds reals, so a
// stored index (targetIdx, lockedShip, a ship number passed on) may in principle be anything.
#pragma once

#include <cstddef>

namespace tw {

// The ship table slot of a stored index: rounded to the nearest whole number, halves to even,
// as every real used as a whole number is; 0, the unused slot, when that lies outside
// 1..kLastShip (or the value is not a number).
std::size_t ShipSlot(float index);

// How many slots 1..count a loop "for i = 1 to count" visits (count rounded down), held to the
// table's last slot: for the ships (shipCount) and the mines (mineCount).
std::size_t ShipsUpTo(float count);
std::size_t MinesUpTo(float count);

}  // namespace tw
