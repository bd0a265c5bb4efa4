// The weapons arsenal, where the weapon is chosen, and firing the chosen weapon.
#pragma once

namespace tw {

struct Game;

// The arsenal screen: stocks and the choice of weapon. Returns on Escape or when the
// submarine is lost (voyageEnd 2); the caller redraws its own screen.
void WeaponsArsenal(Game& g);
// The whole arsenal screen: stocks, the selected weapon's outline and the weapon drawings.
void DrawArsenal(Game& g);
// The round emblem of the nuclear mine, centred near (30, 100); the purchase and statistics
// screens show it too.
void DrawMineEmblem(Game& g);

// Fires weaponName when there is stock (a mine only at 55 m or shallower): places it at the
// submarine, lets the player aim a warhead on the chart and plays the launch. The clock tick
// waits meanwhile.
void FireWeapon(Game& g);
// The full-screen launch animation; takes one unit of weaponName off its stock.
void ShowLaunch(Game& g);

}  // namespace tw
