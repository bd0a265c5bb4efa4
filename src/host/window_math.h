// Where the 4:3 picture sits in a window of any size, and how window points and the mouse
// driver's units (x 0..639, y 0..199) map onto each other. Plain arithmetic, no SDL.
#pragma once

namespace tw {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct Point2 {
  int x = 0;
  int y = 0;
  bool operator==(const Point2&) const = default;
};

inline constexpr int kDriverWidth = 640;
inline constexpr int kDriverHeight = 200;

// The largest 4:3 rectangle centred in an area of width x height; empty for an empty area.
ScreenRect LetterboxRect(int width, int height);

// A window point to driver units, clamped to the screen (points in the bars go to its edge).
Point2 WindowToDriver(const ScreenRect& picture, Point2 window);

// The window point where a driver unit begins (for warping the system pointer there).
Point2 DriverToWindow(const ScreenRect& picture, Point2 driver);

// Driver units to a pixel of a picture of this size (the picture may be 640 wide in text mode).
Point2 DriverToPicture(Point2 driver, int pictureWidth, int pictureHeight);

// The whole-number factor by which to enlarge the picture with hard edges before the smooth
// fit into `target`, so that smoothing only ever shrinks; kept within 1..8 and, when
// maxTextureSize is not 0, within the renderer's texture limit.
int PrescaleFactor(int pictureWidth, int pictureHeight, const ScreenRect& target,
                   int maxTextureSize);

}  // namespace tw
