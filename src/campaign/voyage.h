// The voyage on the world map between legs: the overview, the magnified sector and the marker
// steered by the arrow keys into ports, to the final objective or into the next enemy fleet.
#pragma once

#include <functional>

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

// The marker's place: its sector and its centre on the sector's magnified view.
struct MarkerPlace {
  float mapCol = 0;
  float mapRow = 0;
  float markerX = 0;
  float markerY = 0;
  bool operator==(const MarkerPlace&) const = default;
};

// The colour of the view of sector (mapCol, mapRow) at a screen pixel, as ShowSector draws it
// with no marker on it; -1 off the screen.
using SectorColour = std::function<int(float mapCol, float mapRow, float x, float y)>;

// What one step makes of the marker, before the port call or the fleet it may meet.
struct MarkerStep {
  int colour = 0;      // found ahead; for a key that is no arrow, the last one found
  int shape = 0;       // of the marker drawn after the step
  MarkerPlace looked;  // moved by the arrow: where the colour ahead is acted on (a port call)
  MarkerPlace turned;  // after the turn-back from a colour that blocks; where a fleet meets it
  MarkerPlace sailed;  // after the sector change: where the step ends otherwise
};

// The rules of SailStep's step on the sector views, without its drawing, port call and fleet:
// what the arrow of `code` (or any other key, repeating the voyage's last look) makes of the
// marker at `from`. At colour 11 the quest ends instead; at 13 the port is called at.
MarkerStep StepMarker(const MarkerPlace& from, int code, const Voyage& voyage,
                      const SectorColour& colourAt);

enum class StepEnd { Sailing, FleetMet, Objective };
enum class VoyageEnd { FleetMet, Objective };

// Sails until an enemy fleet turns up or the marker reaches the final objective, where the quest
// ends (the flow shows the final score and ends the program). The caller plays the voyage's
// music around it.
VoyageEnd SeaVoyage(Game& g);

// The world map with the submarine's sector (mapCol, mapRow) outlined and named: before a
// voyage and on leaving port.
void ShowWhereTheSubmarineIs(Game& g);

// The sector (mapCol, mapRow) magnified onto the whole screen.
void ShowSector(Game& g);

// One step of the marker for the scan code of an extended key: Up, Left, Right and Down move
// and look ahead; any other code repeats the last look without moving.
StepEnd SailStep(Game& g, Voyage& voyage, int code);

}  // namespace tw
