// The information area under the chart, and the periscope screen's frame.
#pragma once

#include <string>

namespace tw {

struct Game;
struct GameState;

// DrawPanelInfo with the pointer hidden while a chart screen is shown.
void ShowPanelInfo(Game& g);
// The information area of panel 1, 2 or 3 (rows 137 to 199); other panels draw nothing.
void DrawPanelInfo(Game& g);
// The whole frame of the periscope screen around the sea view.
void DrawPeriscopeFrame(Game& g);

// The engine-speed lever: a mark for each of 0, 5, 10, 15 knots, the one of subSpeed lit.
void DrawSpeedLever(Game& g);

// The read-out lines of the Attack System (about ship targetIdx; a ship number outside the
// table reads as zeros) and of Navigations.
std::string TargetTypeLine(const GameState& s);
std::string TargetRangeLine(const GameState& s);
std::string TargetSpeedLine(const GameState& s);
std::string WeaponLine(const GameState& s);
std::string DepthLine(const GameState& s);
std::string SpeedLine(const GameState& s);

}  // namespace tw
