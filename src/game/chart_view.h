// The navigation chart's picture and world frame, which the chart screens, the clock tick and
// the fleet's set-up all use.
#pragma once

#include <cstdint>
#include <vector>

namespace tw {

struct Game;
struct Screen;

// The sea area's picture on the chart, in screen pixels, inside its one-pixel frame
// (4, 4)-(316, 136).
inline constexpr int kChartSeaLeft = 5;
inline constexpr int kChartSeaTop = 5;
inline constexpr int kChartSeaRight = 315;
inline constexpr int kChartSeaBottom = 135;
// How far a chart marker reaches from its position: the target's frame, three pixels, and one
// more for the rounding.
inline constexpr int kMarkerReach = 4;

// Keeps a chart marker, or its erasure, inside the chart's sea picture: the pixels of the square
// within `reach` pixels of (x, y) that lie outside it are saved on construction and put back on
// destruction, so a marker by the edge never notches the frame or paints the black border or the
// information area below.
class ChartSeaOnly {
 public:
  ChartSeaOnly(Screen& s, double x, double y, int reach);
  ~ChartSeaOnly();
  ChartSeaOnly(const ChartSeaOnly&) = delete;
  ChartSeaOnly& operator=(const ChartSeaOnly&) = delete;

 private:
  struct Saved {
    int offset;
    uint8_t colour;
  };
  Screen& screen_;
  std::vector<Saved> saved_;  // empty, and never allocated, for a marker well inside
};

// The chart's marks, for a world position (x, y), drawn within the chart's sea only: a vessel's
// marker (the submarine's or a ship's), two pixels square from one up and left of its pixel,
// and the target's frame around a ship, six pixels square from three up and left.
void DrawVesselMarker(Screen& s, float x, float y, int colour);
void DrawTargetFrame(Screen& s, float x, float y, int colour);
// Whether the screen pixel (px, py) lies on or inside the target frame of world position (x, y).
bool InTargetFrame(float x, float y, float px, float py);

// With clear = kRepaintChart repaints the empty chart and its frame; always re-anchors the
// world frame.
inline constexpr float kRepaintChart = 1;
inline constexpr float kChartAsItIs = 0;
void DrawChart(Game& g, float clear);

// Shifts every position so that the submarine stands at (750, 400).
void RecentreWorld(Game& g);

// shipRange(i) = 10 x trunc(distance from the submarine), in metres.
void ComputeRange(Game& g, float i);

}  // namespace tw
