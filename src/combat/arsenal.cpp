#include "combat/arsenal.h"

namespace tw {

// The arsenal and the launches arrive with the weapon drawings.
void WeaponsArsenal(Game&) {}

void DrawArsenal(Game&) {}

void FireWeapon(Game&) {}

}  // namespace tw
