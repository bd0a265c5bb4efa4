// The combat steps of the simulation tick: weapons in flight, mines, the depth limit, the
// enemy's detection and attacks, and the bookkeeping of a ship hit.
#pragma once

namespace tw {

struct Game;

// Strictly inside the box (cx - below, cx + above) x (cy - below, cy + above).
bool InsideBox(float x, float y, float cx, float cy, float below, float above);

// The four weapon updates, each run once per ship of the tick's ship loop.
void UpdateHoming(Game& g);
void UpdateMissile(Game& g);
void UpdateTorpedo(Game& g);
void UpdateWarhead(Game& g);

// After ship j was hit: sinks it past its type's threshold, lists it, moves the target on and
// ends the leg when the fleet is gone.
void ShipHit(Game& g, float j);

// Once per tick, after the ship loop, in this order.
void CheckMines(Game& g);
void CheckDepthLimit(Game& g);
void EnemyAttacks(Game& g);

}  // namespace tw
