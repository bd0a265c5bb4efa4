// The palette entries the game gives a meaning of its own.
#pragma once

namespace tw {

// The chart's sea, the periscope's sky and the sonar scope; darkened at night.
inline constexpr int kSeaColour = 32;
// The periscope's sea and the launch's water; darkened at night.
inline constexpr int kPeriscopeSeaColour = 104;

// The control room's buttons are found by the colour under the pointer: the pictures paint
// them in these entries and nothing else.
inline constexpr int kArsenalButtonColour = 186;  // Weapons Arsenal, anywhere
inline constexpr int kChartButtonColour = 246;    // Navigations on the right, Engine Controls left
inline constexpr int kAttackButtonColour = 247;   // Attack System on the right, Statistics left

// Entries 1 to 30: the grey ramp that the control room builds once a leg.
inline constexpr int kFirstRampColour = 1;
inline constexpr int kLastRampColour = 30;

}  // namespace tw
