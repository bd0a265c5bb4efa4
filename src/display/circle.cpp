// DrawCircle: ellipses, arcs and radius lines, rasterised row by row so that clipping bounds
// the work by the viewport, not by the radius.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "base/rounding.h"
#include "display/screen.h"

namespace tw {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Radii are held to this many pixels: far beyond any screen (centres are held within a
// million pixels), yet small enough for whole-pixel arithmetic in int.
constexpr double kMaxRadius = 1 << 24;

// The aspect as a ratio k with 8 fractional bits, and which radius it shortens.
struct AspectRatio {
  double k;
  bool shortensVertical;
};

AspectRatio RatioOf(const Screen& s, std::optional<double> aspect) {
  if (!aspect || std::isnan(*aspect)) {
    // Round circles on a 4:3 display: 213/256 for 320 x 200 pixels.
    double k = RoundHalfEvenReal(256.0 * 4.0 / 3.0 * s.height / s.width) / 256.0;
    return {k, true};
  }
  double a = *aspect;
  if (a > 1) return {RoundHalfEvenReal(256.0 / a) / 256.0, false};
  // 0 < a <= 1; an aspect of 0 is the limit of small ones: a flat ellipse, a horizontal line.
  if (a >= 0) return {RoundHalfEvenReal(256.0 * a) / 256.0, true};
  const int64_t product = RoundHalfEven(256.0 * a);
  if (a > -1) return {ExactReal(product + 256) / 256.0, true};
  // At -1 and below only the low eight bits of the product are kept, as for the values above.
  return {ExactReal(product & 255) / 256.0, true};
}

// An ellipse in whole viewport pixels. The outline is the edge of the filled ellipse whose
// radii are half a pixel larger: its extreme pixels lie exactly a and b pixels from the centre.
struct Ellipse {
  Ellipse(int x, int y, int horizontal, int vertical)
      : cx(x),
        cy(y),
        a(horizontal),
        b(vertical),
        outerA2((a + 0.5) * (a + 0.5)),
        stretch2(outerA2 / ((b + 0.5) * (b + 0.5))) {}

  int cx;
  int cy;
  int a;            // horizontal radius
  int b;            // vertical radius
  double outerA2;   // squared horizontal radius of the filled ellipse
  double stretch2;  // its squared horizontal-to-vertical ratio

  // Half-width of the filled ellipse in row dy relative to the centre; -1 beyond it.
  int HalfWidth(int dy) const {
    dy = std::abs(dy);
    if (dy > b) return -1;
    double squared = outerA2 - stretch2 * dy * dy;
    return static_cast<int>(std::sqrt(std::max(squared, 0.0)));  // not negative: truncation floors
  }
};

// The outline pixels right of the centre in a row: those of the filled row that have no filled
// pixel on their outer side, and at least the outermost one, so that the outline has no gaps.
struct Run {
  int lo;
  int hi;
};

Run RunOf(int halfWidth, int outerHalfWidth) {
  return {std::min(outerHalfWidth + 1, halfWidth), halfWidth};
}

Run RightRun(const Ellipse& e, int dy) {
  return RunOf(e.HalfWidth(dy), e.HalfWidth(std::abs(dy) + 1));
}

// Angles in radians in [0, 2 pi], counter-clockwise with up on the screen positive.
struct Arc {
  bool whole = true;
  double start = 0;
  double end = kTwoPi;
  bool startLine = false;
  bool endLine = false;

  bool Contains(double angle) const {
    if (start <= end) return angle >= start && angle <= end;
    return angle >= start || angle <= end;  // the arc passes through 0
  }
};

// A negative angle asks for a radius line; angles beyond a turn are taken modulo a turn and
// angles that are not numbers count as 0.
double ArcAngle(double angle, bool& line) {
  if (!std::isfinite(angle)) angle = 0;
  line = angle < 0;
  angle = std::abs(angle);
  if (angle > kTwoPi) angle = std::fmod(angle, kTwoPi);
  return angle;
}

Arc ArcOf(const CircleOptions& options) {
  Arc arc;
  if (!options.start && !options.end) return arc;
  arc.whole = false;
  if (options.start) arc.start = ArcAngle(*options.start, arc.startLine);
  if (options.end) arc.end = ArcAngle(*options.end, arc.endLine);
  return arc;
}

double TurnAngle(double angle) {
  return angle < 0 ? angle + kTwoPi : angle;
}

// Whether the outline pixel (dx, dy) from the centre belongs to the arc, by its angle in the
// ellipse's own frame (the ellipse stretched to a unit circle). On a flattened ellipse each
// pixel stands for two points, one on each half.
bool InArc(const Ellipse& e, const Arc& arc, int dx, int dy) {
  if (arc.whole) return true;
  if (e.a > 0 && e.b > 0) {
    return arc.Contains(
        TurnAngle(std::atan2(-static_cast<double>(dy) * e.a, static_cast<double>(dx) * e.b)));
  }
  if (e.b > 0) {  // a vertical line
    double up = std::asin(std::clamp(-static_cast<double>(dy) / e.b, -1.0, 1.0));
    return arc.Contains(TurnAngle(up)) || arc.Contains(std::numbers::pi - up);
  }
  if (e.a > 0) {  // a horizontal line
    double across = std::acos(std::clamp(static_cast<double>(dx) / e.a, -1.0, 1.0));
    return arc.Contains(across) || arc.Contains(TurnAngle(-across));
  }
  return true;  // a single pixel
}

// The outline pixel nearest the ellipse's point at this angle, relative to the centre: where
// an arc ends and its radius line meets it.
Pixel ArcEnd(const Ellipse& e, double angle) {
  double px = e.a * std::cos(angle);
  int dy = static_cast<int>(std::clamp(RoundHalfEven(-e.b * std::sin(angle)),
                                       -static_cast<int64_t>(e.b), static_cast<int64_t>(e.b)));
  Run run = RightRun(e, dy);
  int dx = static_cast<int>(std::clamp(RoundHalfEven(std::abs(px)), static_cast<int64_t>(run.lo),
                                       static_cast<int64_t>(run.hi)));
  return {px < 0 ? -dx : dx, dy};
}

// Plots the outline pixels dx1..dx2 of row dy that are in the viewport and in the arc.
void PlotRun(Screen& s, const Ellipse& e, const Arc& arc, int dy, int dx1, int dx2, int colour) {
  int from = std::max(dx1, -e.cx);
  int to = std::min(dx2, s.viewX2 - s.viewX1 - e.cx);
  if (from > to) return;
  if (arc.whole) {
    int first = (e.cy + dy + s.viewY1) * s.width + s.viewX1 + e.cx + from;
    std::memset(s.ActivePixels() + first, MaskColour(s, colour),
                static_cast<size_t>(to - from + 1));
    return;
  }
  for (int dx = from; dx <= to; ++dx) {
    if (InArc(e, arc, dx, dy)) PlotView(s, e.cx + dx, e.cy + dy, colour);
  }
}

// Row by row over the rows in the viewport only; each row's half-width is worked out once
// and handed on to the next row, which needs it as its outer (or inner) neighbour.
void PlotOutline(Screen& s, const Ellipse& e, const Arc& arc, int colour) {
  int top = std::max(-e.b, -e.cy);
  int bottom = std::min(e.b, s.viewY2 - s.viewY1 - e.cy);
  if (top > bottom) return;
  int width = e.HalfWidth(top);
  int above = e.HalfWidth(top - 1);
  for (int dy = top; dy <= bottom; ++dy) {
    int below = e.HalfWidth(dy + 1);
    Run run = RunOf(width, dy < 0 ? above : below);
    PlotRun(s, e, arc, dy, run.lo, run.hi, colour);
    PlotRun(s, e, arc, dy, -run.hi, -run.lo, colour);
    above = width;
    width = below;
  }
}

void PlotArcEnd(Screen& s, const Ellipse& e, double angle, bool radiusLine, int colour) {
  Pixel end = ArcEnd(e, angle);
  PlotView(s, e.cx + end.x, e.cy + end.y, colour);
  if (radiusLine) DrawViewLine(s, e.cx, e.cy, e.cx + end.x, e.cy + end.y, colour);
}

}  // namespace

void DrawCircle(Screen& s, double x, double y, double radius, int colour,
                const CircleOptions& options) {
  // A radius that is not positive (or not a number) shrinks the figure to its centre pixel.
  double r = radius * WindowScaleX(s);
  r = r > 0 ? std::min(r, kMaxRadius) : 0.0;
  AspectRatio ratio = RatioOf(s, options.aspect);
  double horizontal = ratio.shortensVertical ? r : r * ratio.k;
  double vertical = ratio.shortensVertical ? r * ratio.k : r;

  Pixel centre = ToViewPixel(s, x, y);
  Ellipse e{centre.x, centre.y, static_cast<int>(RoundHalfEven(horizontal)),
            static_cast<int>(RoundHalfEven(vertical))};
  Arc arc = ArcOf(options);
  PlotOutline(s, e, arc, colour);
  if (!arc.whole) {
    PlotArcEnd(s, e, arc.start, arc.startLine, colour);
    PlotArcEnd(s, e, arc.end, arc.endLine, colour);
  }
  s.cursorX = ToViewX(s, x);
  s.cursorY = ToViewY(s, y);
  s.Touch();
}

}  // namespace tw
