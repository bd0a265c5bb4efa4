// The information area under the chart: the read-outs of the chart panel being shown.
#pragma once

namespace tw {

struct Game;

// DrawPanelInfo with the pointer hidden while a chart screen is shown.
void ShowPanelInfo(Game& g);
// The information area of panel 1, 2 or 3 (rows 137 to 199); other panels draw nothing.
void DrawPanelInfo(Game& g);

}  // namespace tw
