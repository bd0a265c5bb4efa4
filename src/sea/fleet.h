// The enemy fleet of each leg: the convoy around its lead ship, the night or day of the leg.
#pragma once

#include <functional>

namespace tw {

struct Game;

// How often a ship's position is drawn again before the last draw is taken anyway. A real
// generator never needs more than a handful; the cap only keeps a stuck source (or a
// submarine position that is not a number) from hanging the set-up.
inline constexpr int kMaxFleetRedraws = 10000;

// Clears the mines, picks night or day and places one to five ships from g.rng.
void SetUpFleet(Game& g);
// The same with another source of uniform values in [0, 1), taken in the same order.
void SetUpFleet(Game& g, const std::function<float()>& draw);

// The lead ship's heading for its position and one draw r: back toward the middle of the area.
float LeadHeading(float x, float y, float r);

}  // namespace tw
