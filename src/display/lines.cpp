// Coordinate mapping, single pixels, lines and boxes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/rounding.h"
#include "display/screen.h"

namespace tw {

// Maps winX1 to 0 and winX2 to the viewport's last column, so winX1 and winX2 must differ. The
// result is relative to the viewport and not yet rounded. In a 320-pixel-wide viewport with a
// window from -50 to 269, x = 0 gives 50 * 319 / 319 = 50.
double ToViewX(const Screen& s, double x) {
  if (!s.windowOn) return x;
  return (x - s.winX1) * (s.viewX2 - s.viewX1) / (s.winX2 - s.winX1);
}

double ToViewY(const Screen& s, double y) {
  if (!s.windowOn) return y;
  return (y - s.winY1) * (s.viewY2 - s.viewY1) / (s.winY2 - s.winY1);
}

// Clamping comes before the narrowing to int, so a wild coordinate still fits and leaves room for
// the sums callers make with it.
Pixel ToViewPixel(const Screen& s, double x, double y) {
  return {static_cast<int>(
              std::clamp(RoundHalfEven(ToViewX(s, x)), int64_t{-1000000}, int64_t{1000000})),
          static_cast<int>(
              std::clamp(RoundHalfEven(ToViewY(s, y)), int64_t{-1000000}, int64_t{1000000}))};
}

double WindowScaleX(const Screen& s) {
  if (!s.windowOn) return 1.0;
  return (s.viewX2 - s.viewX1) / (s.winX2 - s.winX1);
}

// The mask works only while colourCount is a power of two: with 16 colours, 31 becomes 15.
int MaskColour(const Screen& s, int colour) {
  return colour & (s.colourCount - 1);
}

bool InView(const Screen& s, int vx, int vy) {
  return vx >= 0 && vy >= 0 && vx <= s.viewX2 - s.viewX1 && vy <= s.viewY2 - s.viewY1;
}

void PlotView(Screen& s, int vx, int vy, int colour) {
  if (!InView(s, vx, vy)) return;
  s.ActivePixels()[(vy + s.viewY1) * s.width + vx + s.viewX1] =
      static_cast<uint8_t>(MaskColour(s, colour));
}

void SetPixel(Screen& s, double x, double y, int colour) {
  Pixel p = ToViewPixel(s, x, y);
  PlotView(s, p.x, p.y, colour);
  s.cursorX = ToViewX(s, x);
  s.cursorY = ToViewY(s, y);
  s.Touch();
}

int GetPixel(const Screen& s, double x, double y) {
  Pixel p = ToViewPixel(s, x, y);
  // Since -1 is no map colour, SailStep finds a point beyond the viewport impassable.
  if (!InView(s, p.x, p.y)) return -1;
  return s.pages[static_cast<size_t>(s.activePage)]
                [static_cast<size_t>((p.y + s.viewY1) * s.width + p.x + s.viewX1)];
}

namespace {

// Lines longer than this are first cut to a box around the viewport so that a wild coordinate
// costs no more than a short line; within it every pixel is the one the whole line would have.
constexpr int kLineReach = 4096;

// Each pass handles one side of the box: t0 rises to where the line enters, t1 falls to where it
// leaves, and t0 > t1 means it misses. From (0, 0) to (10000, 0), t1 becomes 0.4096 and the end
// moves to x = 4096.
bool CutToReach(double& x1, double& y1, double& x2, double& y2) {
  double t0 = 0.0;
  double t1 = 1.0;
  double dx = x2 - x1;
  double dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + kLineReach, kLineReach - x1, y1 + kLineReach, kLineReach - y1};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this side, so it is either wholly outside or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  // The new start is held aside because the new end is still computed from the old one.
  double nx1 = x1 + t0 * dx;
  double ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

void PlotLine(Screen& s, int x1, int y1, int x2, int y2, int colour) {
  int dx = std::abs(x2 - x1);
  int dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1;
  int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    PlotView(s, x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    // Both tests use this one value although err changes between them; when both pass, the step is
    // diagonal. From (0, 0) to (2, 1) the pixels are (0, 0), (1, 1) and (2, 1).
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void FillViewRect(Screen& s, int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, s.viewX2 - s.viewX1);
  y2 = std::min(y2, s.viewY2 - s.viewY1);
  // A rectangle wholly outside is left with crossed edges by the clipping; going on would make the
  // byte count wrong.
  if (x1 > x2 || y1 > y2) return;
  uint8_t c = static_cast<uint8_t>(MaskColour(s, colour));
  uint8_t* row = s.ActivePixels() + (y1 + s.viewY1) * s.width + s.viewX1 + x1;
  size_t n = static_cast<size_t>(x2 - x1 + 1);
  for (int y = y1; y <= y2; ++y, row += s.width) std::memset(row, c, n);
}

}  // namespace

void DrawViewLine(Screen& s, double vx1, double vy1, double vx2, double vy2, int colour) {
  if (std::max({std::abs(vx1), std::abs(vy1), std::abs(vx2), std::abs(vy2)}) > kLineReach &&
      !CutToReach(vx1, vy1, vx2, vy2)) {
    return;
  }
  PlotLine(s, static_cast<int>(RoundHalfEven(vx1)), static_cast<int>(RoundHalfEven(vy1)),
           static_cast<int>(RoundHalfEven(vx2)), static_cast<int>(RoundHalfEven(vy2)), colour);
}

void DrawLine(Screen& s, double x1, double y1, double x2, double y2, int colour) {
  DrawViewLine(s, ToViewX(s, x1), ToViewY(s, y1), ToViewX(s, x2), ToViewY(s, y2), colour);
  s.cursorX = ToViewX(s, x2);
  s.cursorY = ToViewY(s, y2);
  s.Touch();
}

void DrawBox(Screen& s, double x1, double y1, double x2, double y2, int colour) {
  Pixel a = ToViewPixel(s, x1, y1);
  Pixel b = ToViewPixel(s, x2, y2);
  // Each edge is clipped on its own, so a side beyond the viewport vanishes instead of sliding to
  // its border.
  FillViewRect(s, a.x, a.y, b.x, a.y, colour);
  FillViewRect(s, a.x, b.y, b.x, b.y, colour);
  FillViewRect(s, a.x, a.y, a.x, b.y, colour);
  FillViewRect(s, b.x, a.y, b.x, b.y, colour);
  s.cursorX = ToViewX(s, x2);
  s.cursorY = ToViewY(s, y2);
  s.Touch();
}

void FillBox(Screen& s, double x1, double y1, double x2, double y2, int colour) {
  Pixel a = ToViewPixel(s, x1, y1);
  Pixel b = ToViewPixel(s, x2, y2);
  // Both corners are included: 0, 0 to 319, 199 covers 320 x 200 pixels.
  FillViewRect(s, a.x, a.y, b.x, b.y, colour);
  s.cursorX = ToViewX(s, x2);
  s.cursorY = ToViewY(s, y2);
  s.Touch();
}

}  // namespace tw
