// The voyage on the world map between legs: the overview, the magnified sector and the marker
// steered by the arrow keys into ports, to the final objective or into the next enemy fleet.
#pragma once

namespace tw {

// The map colours the marker may stand on (1, 12 and 15); every other colour blocks a step.
inline bool IsPassableSea(int colour) {
  return colour == 1 || colour == 12 || colour == 15;
}

struct Game;

// What a voyage remembers from one step to the next; all 0 when it starts.
struct Voyage {
  int steps = 0;
  int shape = 0;   // of the marker: 0 none yet, 1 upright, 2 lying
  int colour = 0;  // the map colour found ahead of the marker by the last arrow step
};

enum class StepEnd { Sailing, FleetMet, Objective };
enum class VoyageEnd { FleetMet, Objective };

// Sails until an enemy fleet turns up or the marker reaches the final objective, where the quest
// ends (the flow shows the final score and ends the program). The caller plays the voyage's
// music around it.
VoyageEnd SeaVoyage(Game& g);

// The sector (mapCol, mapRow) magnified onto the whole screen.
void ShowSector(Game& g);

// One step of the marker for the scan code of an extended key: Up, Left, Right and Down move
// and look ahead; any other code repeats the last look without moving.
StepEnd SailStep(Game& g, Voyage& voyage, int code);

}  // namespace tw
