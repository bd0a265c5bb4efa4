// The information area under the chart: the read-outs of the chart panel being shown.
#pragma once

namespace tw {

struct Game;

// The information area's top row: on a chart screen the pointer is over the chart above it.
inline constexpr float kInfoAreaTop = 137;

// DrawPanelInfo with the pointer hidden while a chart screen is shown.
void ShowPanelInfo(Game& g);
// The information area of panel 1, 2 or 3 (rows kInfoAreaTop to 199); other panels draw nothing.
void DrawPanelInfo(Game& g);

}  // namespace tw
