// The weapons arsenal and firing.
#pragma once

namespace tw {

struct Game;

void WeaponsArsenal(Game& g);
void DrawArsenal(Game& g);
void FireWeapon(Game& g);

}  // namespace tw
