// The sea area of a leg, in world units, and the chart's scale. Ships are shown only strictly
// inside the area; a ship strictly beyond an edge has left it (one on an edge is neither).
#pragma once

namespace tw {

inline constexpr float kSeaAreaLeft = 20;
inline constexpr float kSeaAreaRight = 1580;
inline constexpr float kSeaAreaTop = 20;
inline constexpr float kSeaAreaBottom = 680;

inline bool InSeaArea(float x, float y) {
  return kSeaAreaLeft < x && x < kSeaAreaRight && kSeaAreaTop < y && y < kSeaAreaBottom;
}

inline bool BeyondSeaArea(float x, float y) {
  return x > kSeaAreaRight || x < kSeaAreaLeft || y > kSeaAreaBottom || y < kSeaAreaTop;
}

// World units to one pixel of the chart: a world position (x, y) is the chart pixel
// (x / kChartScale, y / kChartScale).
inline constexpr float kChartScale = 5;

inline float ChartPixel(float world) {
  return world / kChartScale;
}

}  // namespace tw
