// The information area under the chart, and the periscope screen's frame.
#pragma once

namespace tw {

struct Game;

// DrawPanelInfo with the pointer hidden while a chart screen is shown.
void ShowPanelInfo(Game& g);
// The information area of panel 1, 2 or 3 (rows 137 to 199); other panels draw nothing.
void DrawPanelInfo(Game& g);
// The whole frame of the periscope screen around the sea view.
void DrawPeriscopeFrame(Game& g);

}  // namespace tw
