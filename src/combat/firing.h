// Firing the selected weapon.
#pragma once

namespace tw {

struct Game;

// Fires weaponName when there is stock (a mine only at 55 m or shallower): places it at the
// submarine, lets the player aim a warhead on the chart and plays the launch. The clock tick
// waits meanwhile.
void FireWeapon(Game& g);
// The full-screen launch animation; takes one unit of weaponName off its stock.
void ShowLaunch(Game& g);

}  // namespace tw
