// The mission briefing of a new quest: the world map, the base among its neighbours, then the
// orders typed out under the map while it zooms in on the target.
#pragma once

#include <array>
#include <string_view>

namespace tw {

struct Game;

// The orders, typed in pairs: odd lines on the upper text line, even lines on the lower one.
// Each "~" is a pause of 0.4 s while the line is typed; it is never shown.
inline constexpr std::array<std::string_view, 13> kBriefingLines = {
    " What I am about to say to you must not",
    "leave this room.~ Your mission is to navigate",
    "your vessel to the shores of the United",
    "States of America.~ There you will proceed to",
    "Chesapeake Bay.~ These American infested",
    "waters will be heavily guarded by A-class",
    "destroyers and heavy cruisers.~ Take out as",
    "many ships as you can on the way to the",
    "Potomac River.~ For your final objective -~",
    "set an atomic bomb at the city of Washington,~",
    "D.C.~ Chances of survival are slim.~ But I have",
    "faith in you. Good luck!",
    "~~       heh heh heh...",
};
inline constexpr std::string_view kBriefingClosingLine = "   the president will be no more!";

// The briefing's screens and their timing; returns after a key pressed at the end. The caller
// plays the briefing's music around it.
void ShowBriefing(Game& g);

}  // namespace tw
