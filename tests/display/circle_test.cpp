// DrawCircle: aspect ratios, the closed outline, arcs and radius lines, clipping and odd input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "display/screen.h"
#include "display/pixels.h"

namespace tw {
namespace {

using test::At;
using test::CountColour;

// Draws circles and arcs in colour 2, mostly on a new black 320 x 200 screen, and judges them by
// the pixels left there. Options and WithAspect build the optional arguments, ExtentsOf measures
// the drawn box, and ForEachPixel hands each drawn pixel to a check. Some tests compare two whole
// pages instead, so that two ways of asking for the same figure must agree pixel for pixel. A
// mode, viewport or world window has to be set before the circle is drawn.
constexpr double kPi = std::numbers::pi;

// The pixel's colour, -1 off the screen.
struct Extents {
  // The box starts inside out so that the first pixel found replaces all four bounds. If the
  // colour is absent, the minimums stay above the maximums.
  int minX = 1 << 30;
  int maxX = -(1 << 30);
  int minY = 1 << 30;
  int maxY = -(1 << 30);
};

Extents ExtentsOf(const Screen& s, int colour) {
  Extents e;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (At(s, x, y) != colour) continue;
      e.minX = std::min(e.minX, x);
      e.maxX = std::max(e.maxX, x);
      e.minY = std::min(e.minY, y);
      e.maxY = std::max(e.maxY, y);
    }
  }
  return e;
}

// Angles are in radians, and a negative one also asks for a radius line. An empty value leaves the
// argument out, which is not the same as 0: without an aspect the circle takes the one of the
// screen mode.
CircleOptions Options(std::optional<double> start, std::optional<double> end,
                      std::optional<double> aspect = std::nullopt) {
  CircleOptions options;
  options.start = start;
  options.end = end;
  options.aspect = aspect;
  return options;
}

CircleOptions WithAspect(std::optional<double> aspect) {
  return Options(std::nullopt, std::nullopt, aspect);
}

// Calls `check(dx, dy)` for every pixel of the colour, relative to (cx, cy).
template <typename Check>
void ForEachPixel(const Screen& s, int colour, int cx, int cy, Check check) {
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      // The offsets follow the screen, so a negative dy lies above the centre. A centre of (0, 0)
      // passes plain screen coordinates.
      if (At(s, x, y) == colour) check(x - cx, y - cy);
    }
  }
}

TEST(DrawCircle, AspectGivesTheRadiiInEighthBitSteps) {
  struct Case {
    int mode;
    std::optional<double> aspect;
    double radius;
    int horizontal;  // drawn half-extents
    int vertical;
  };
  // An aspect up to 1 shortens the vertical radius and one above 1 the horizontal, by a whole
  // number of 256ths. A negative aspect is multiplied by 256, rounded, and cut to its low eight
  // bits: -0.0556 gives -14.2, then -14, then 242, and 90 * 242 / 256 = 85.1 draws as 85.
  const Case cases[] = {
      {13, std::nullopt, 90, 90, 75},  // 213/256
      {13, 1.0, 90, 90, 90},
      {13, 0.5, 90, 90, 45},
      {13, 3.2, 90, 28, 90},  // 256 / 3.2 = 80, 90 * 80/256 = 28.1
      {13, 2.0, 60, 30, 60},
      {13, -0.0556, 90, 90, 85},
      {13, -0.7444, 90, 90, 23},
      {13, -0.7833334, 13, 13, 3},  // 55/256, the voyage marker
      {13, 1e9, 90, 0, 90},         // k rounds to 0: a vertical line
      // The tall mode tells neighbouring eighth bits apart: 241, 242 and 243 give 188, 189, 190.
      {12, -0.0556, 200, 200, 189},
      {12, -0.7444, 200, 200, 51},        // 64, 65, 66 give 50, 51, 52
      {12, 0.0, 100, 100, 0},             // a flat line
      {12, -1.0, 100, 100, 0},            // low eight bits of -256
      {12, -1.5, 100, 100, 50},           // low eight bits of -384 = 128
      {12, -0.001, 100, 100, 100},        // rounds to 0, plus 256
      {12, std::nullopt, 100, 100, 100},  // square pixels
  };
  for (const Case& c : cases) {
    Screen s;
    SetMode(s, c.mode);
    // The centre is taken after the mode is set, because the size depends on it. Every case then
    // fits on its screen, so clipping cannot shorten the measured extents.
    int cx = s.width / 2;
    int cy = s.height / 2;
    DrawCircle(s, cx, cy, c.radius, 2, WithAspect(c.aspect));
    Extents e = ExtentsOf(s, 2);
    // The -99 only marks an omitted aspect in the failure message.
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " aspect "
                                    << (c.aspect ? *c.aspect : -99) << " radius " << c.radius);
    EXPECT_EQ(e.minX, cx - c.horizontal);
    EXPECT_EQ(e.maxX, cx + c.horizontal);
    EXPECT_EQ(e.minY, cy - c.vertical);
    EXPECT_EQ(e.maxY, cy + c.vertical);
  }
}

// An empty aspect means the mode's own. Every shape fits around (160, 100): the largest, radius 99
// and round, reaches rows 1 and 199, so no mirrored pixel falls off the screen.
struct Shape {
  double radius;
  std::optional<double> aspect;
};

// Small and large, round, flat and upright, whole and fractional radii; the game's markers.
const Shape kShapes[] = {{2, 1.0},   {5, -0.0556}, {10, 3.2},  {13, -0.7833334},
                         {37.4, {}}, {90, {}},     {60, 0.1},  {99, 1.0},
                         {80, 0.62}, {45, 1.7},    {7.5, 0.5}, {90, -0.7444}};

TEST(DrawCircle, OutlineIsSymmetricAboutBothAxes) {
  for (const Shape& shape : kShapes) {
    Screen s;
    DrawCircle(s, 160, 100, shape.radius, 2, WithAspect(shape.aspect));
    SCOPED_TRACE(testing::Message() << "radius " << shape.radius);
    ForEachPixel(s, 2, 160, 100, [&](int dx, int dy) {
      // A failed ASSERT leaves only the lambda, so the remaining pixels are still checked.
      // Mirroring across each axis covers the opposite quadrant as well, since the mirrored pixel
      // gets its own turn.
      ASSERT_EQ(At(s, 160 - dx, 100 + dy), 2) << dx << "," << dy;
      ASSERT_EQ(At(s, 160 + dx, 100 - dy), 2) << dx << "," << dy;
    });
  }
}

TEST(DrawCircle, OutlineIsAThinClosedCurve) {
  for (const Shape& shape : kShapes) {
    Screen s;
    DrawCircle(s, 160, 100, shape.radius, 2, WithAspect(shape.aspect));
    SCOPED_TRACE(testing::Message() << "radius " << shape.radius);
    ForEachPixel(s, 2, 0, 0, [&](int x, int y) {
      int neighbours = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        // The term (dx || dy) leaves out the pixel itself, which would otherwise count as its own
        // neighbour.
        for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && At(s, x + dx, y + dy) == 2;
      }
      EXPECT_GE(neighbours, 2) << "loose end at " << x << "," << y;
      // Each 2 x 2 block is looked for from its upper left pixel, which is enough because every
      // drawn pixel takes that part once.
      bool block = At(s, x + 1, y) == 2 && At(s, x, y + 1) == 2 && At(s, x + 1, y + 1) == 2;
      EXPECT_FALSE(block) << "2x2 block at " << x << "," << y;
    });
  }
}

TEST(DrawCircle, FillInsideTheOutlineDoesNotLeak) {
  for (const Shape& shape : kShapes) {
    Screen s;
    DrawCircle(s, 160, 100, shape.radius, 2, WithAspect(shape.aspect));
    Extents outline = ExtentsOf(s, 2);
    // Colour 2 is the border that stops the fill. One gap in the outline would let colour 4 out,
    // and its extents would then reach or pass those of the outline.
    PaintArea(s, 160, 100, 4, 2);
    Extents painted = ExtentsOf(s, 4);
    SCOPED_TRACE(testing::Message() << "radius " << shape.radius);
    EXPECT_GT(CountColour(s, 4), 0);
    EXPECT_GT(painted.minX, outline.minX);
    EXPECT_LT(painted.maxX, outline.maxX);
    EXPECT_GT(painted.minY, outline.minY);
    EXPECT_LT(painted.maxY, outline.maxY);
  }
}

TEST(DrawCircle, QuarterArcLiesInTheUpperRightQuadrant) {
  Screen s;
  // Angle 0 points right and angles grow anticlockwise, so this arc runs from (210, 100) up to
  // (160, 50).
  DrawCircle(s, 160, 100, 50, 2, Options(0.0, kPi / 2, 1.0));
  ForEachPixel(s, 2, 160, 100, [](int dx, int dy) {
    EXPECT_GE(dx, 0);
    EXPECT_LE(dy, 0);
  });
  EXPECT_EQ(At(s, 210, 100), 2);
  EXPECT_EQ(At(s, 160, 50), 2);
  Screen whole;
  DrawCircle(whole, 160, 100, 50, 2, WithAspect(1.0));
  // Not an exact quarter, because the arc holds both of its end pixels, which the whole circle
  // shares between quarters.
  EXPECT_NEAR(CountColour(s, 2), CountColour(whole, 2) / 4.0, 3);
}

TEST(DrawCircle, ArcWithEndBeforeStartPassesThroughZero) {
  Screen s;
  DrawCircle(s, 160, 100, 50, 2, Options(5.1, 1.6, 1.0));
  // From 5.1 (lower right, x = 50 cos 5.1 = 19) round through 0 up to just past the top.
  ForEachPixel(s, 2, 160, 100, [](int dx, int dy) {
    // The end lies just past the top, at 50 cos 1.6 = -1.5, hence the small allowance to the left.
    EXPECT_GE(dx, -2) << dx << "," << dy;
    if (dy > 0) {
      EXPECT_GE(dx, 17) << dx << "," << dy;
    }
  });
  EXPECT_EQ(At(s, 210, 100), 2);
  EXPECT_EQ(At(s, 160, 50), 2);
  EXPECT_EQ(At(s, 160, 150), 0);
}

TEST(DrawCircle, MissingAngleMeansAFullTurnOrZero) {
  Screen lower;
  // With the end left out the arc runs on to a full turn, here the lower half from (120, 100)
  // round to (200, 100).
  DrawCircle(lower, 160, 100, 40, 2, Options(kPi, std::nullopt, 1.0));
  ForEachPixel(lower, 2, 160, 100, [](int, int dy) { EXPECT_GE(dy, 0); });
  EXPECT_EQ(At(lower, 120, 100), 2);
  EXPECT_EQ(At(lower, 200, 100), 2);
  EXPECT_EQ(At(lower, 160, 140), 2);

  Screen quarter;
  DrawCircle(quarter, 160, 100, 40, 2, Options(std::nullopt, kPi / 2, 1.0));
  Screen explicitQuarter;
  DrawCircle(explicitQuarter, 160, 100, 40, 2, Options(0.0, kPi / 2, 1.0));
  EXPECT_EQ(quarter.pages[0], explicitQuarter.pages[0]);
}

TEST(DrawCircle, NegativeAngleAddsARadiusLineToThatEnd) {
  Screen s;
  // The sign only asks for the line; the arc itself starts at pi/2 and covers the upper left
  // quarter to pi.
  DrawCircle(s, 160, 100, 40, 2, Options(-kPi / 2, kPi, 1.0));
  for (int y = 60; y <= 100; ++y) EXPECT_EQ(At(s, 160, y), 2) << y;  // line to the top
  EXPECT_EQ(At(s, 140, 100), 0);                                     // no line to the end at pi
  EXPECT_EQ(At(s, 120, 100), 2);                                     // but the arc reaches it
  EXPECT_EQ(At(s, 200, 100), 0);                                     // and goes no further

  Screen t;
  // Now the end has the sign, so the line runs left along row 100 while the arc covers the whole
  // upper half. The start at 0 gets no line.
  DrawCircle(t, 160, 100, 40, 2, Options(0.0, -kPi, 1.0));
  for (int x = 120; x <= 160; ++x) EXPECT_EQ(At(t, x, 100), 2) << x;
  EXPECT_EQ(At(t, 160, 80), 0);
}

TEST(DrawCircle, PieWithTwoRadiusLinesHoldsAFill) {
  Screen s;
  DrawCircle(s, 160, 100, 60, 2, Options(-0.5, -2.0, 0.7));
  // Halfway between the arc's ends, 0.5 and 2.0. The seed lands near (169, 81), inside the pie; if
  // either line had a gap the fill would spill to the points checked below.
  double mid = 1.25;
  PaintArea(s, 160 + 30 * std::cos(mid), 100 - 20 * std::sin(mid), 4, 2);
  EXPECT_GT(CountColour(s, 4), 500);
  EXPECT_EQ(At(s, 160 - 30, 100 + 20), 0);  // the other side of the centre
  EXPECT_EQ(At(s, 0, 0), 0);
}

TEST(DrawCircle, ArcAnglesOutsideOneTurnAreReduced) {
  Screen reduced;
  DrawCircle(reduced, 160, 100, 40, 2, Options(0.5, 2.5));
  Screen beyond;
  // The two ends are off by different numbers of turns, so each angle must be reduced by itself.
  DrawCircle(beyond, 160, 100, 40, 2, Options(0.5 + 2 * kPi, 2.5 + 4 * kPi));
  EXPECT_EQ(beyond.pages[0], reduced.pages[0]);
}

TEST(DrawCircle, EqualAnglesDrawTheEndPixel) {
  Screen s;
  // Equal ends mean an arc of no length, not a full turn.
  DrawCircle(s, 160, 100, 40, 2, Options(0.0, 0.0, 1.0));
  EXPECT_EQ(At(s, 200, 100), 2);
  EXPECT_LE(CountColour(s, 2), 2);
}

TEST(DrawCircle, PartlyOutsideTheViewportDrawsOnlyVisiblePixels) {
  Screen s;
  SetView(s, 100, 50, 199, 149);
  // The centre is relative to the viewport, so it lies at (110, 60) on the screen and the circle
  // runs out over the left and top edges. The cursor keeps the viewport's coordinates, (10, 10).
  DrawCircle(s, 10, 10, 30, 2, WithAspect(1.0));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool inView = x >= 100 && x <= 199 && y >= 50 && y <= 149;
      if (!inView) {
        ASSERT_EQ(At(s, x, y), 0) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(At(s, 140, 60), 2);  // the rightmost point, (40, 10) in the viewport
  EXPECT_EQ(s.cursorX, 10);
  EXPECT_EQ(s.cursorY, 10);

  // The visible part is exactly the same circle as drawn on a larger screen.
  Screen small;
  Screen large;
  SetMode(large, 12);
  // The circle runs off the top and the right of the small screen. The aspect has to be given,
  // since the default differs between the two modes.
  DrawCircle(small, 300, 20, 50, 2, WithAspect(1.0));
  DrawCircle(large, 300, 20, 50, 2, WithAspect(1.0));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(At(small, x, y), At(large, x, y)) << x << "," << y;
  }
}

TEST(DrawCircle, CentreAndRadiusGoThroughTheWorldWindow) {
  Screen s;
  SetWindow(s, 0, 0, 638, 398);  // half a pixel per world unit on both axes
  // The centre becomes (160, 100) and the radius 50. The cursor is left in pixels, not in world
  // units.
  DrawCircle(s, 320, 200, 100, 2, WithAspect(1.0));
  Extents e = ExtentsOf(s, 2);
  EXPECT_EQ(e.minX, 110);
  EXPECT_EQ(e.maxX, 210);
  EXPECT_EQ(e.minY, 50);
  EXPECT_EQ(e.maxY, 150);
  EXPECT_EQ(s.cursorX, 160);
  EXPECT_EQ(s.cursorY, 100);
}

TEST(DrawCircle, HugeRadiusCostsOnlyWhatIsVisible) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double radius : {1e6, 1e12, inf}) {
    Screen s;
    // The whole outline lies off the screen. Walking all of it would take far too long at 1e12 and
    // never end at infinity, so only the part in view may be stepped through.
    DrawCircle(s, 160, 100, radius, 2);
    EXPECT_EQ(CountColour(s, 2), 0) << radius;
    EXPECT_EQ(s.cursorX, 160);

    Screen lines;
    DrawCircle(lines, 160, 100, radius, 2, Options(-0.3, -2.0));
    // One line alone could not pass 200: the first crosses about 160 columns to the right edge,
    // the second about 100 rows to the top.
    EXPECT_GT(CountColour(lines, 2), 200) << radius;  // both radius lines cross the screen
  }
  // The top of a circle a million pixels across, grazing row 100: one full row.
  Screen s;
  // The top lies at 999100 - 999000 = row 100. At the screen's edge, 160 columns out, the curve
  // has dropped only 160 * 160 / (2 * 999000) = 0.013 pixels, so the row stays unbroken.
  DrawCircle(s, 160, 999100, 999000, 2, WithAspect(1.0));
  for (int x = 0; x < 320; ++x) EXPECT_EQ(At(s, x, 100), 2) << x;
  EXPECT_EQ(CountColour(s, 2), 320);
}

TEST(DrawCircle, DegenerateInputHasADefinedResult) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Zero, negative, NaN and a radius that rounds to 0 all draw the centre pixel alone, without the
  // radius line that the -1.0 asks for.
  for (double radius : {0.0, -5.0, nan, 0.4}) {
    Screen s;
    DrawCircle(s, 100, 50, radius, 2, Options(-1.0, 2.0));
    EXPECT_EQ(CountColour(s, 2), 1) << radius;
    EXPECT_EQ(At(s, 100, 50), 2) << radius;
    EXPECT_EQ(s.cursorX, 100);
    EXPECT_EQ(s.cursorY, 50);
  }
  Screen defaultAspect;
  DrawCircle(defaultAspect, 160, 100, 50, 2);
  Screen nanAspect;
  // A NaN counts as an argument left out: the aspect falls back to the mode's own, and the start
  // angle further down to 0.
  DrawCircle(nanAspect, 160, 100, 50, 2, WithAspect(nan));
  EXPECT_EQ(nanAspect.pages[0], defaultAspect.pages[0]);

  Screen fromZero;
  DrawCircle(fromZero, 160, 100, 50, 2, Options(0.0, 1.0));
  Screen fromNan;
  DrawCircle(fromNan, 160, 100, 50, 2, Options(nan, 1.0));
  EXPECT_EQ(fromNan.pages[0], fromZero.pages[0]);

  Screen offScreen;  // a centre far away is held, not wrapped
  // Converting 1e300 to an int is undefined in C++, so the value has to be limited first; a
  // wrapped one might land on the screen.
  DrawCircle(offScreen, 1e300, -1e300, 5, 2);
  EXPECT_EQ(CountColour(offScreen, 2), 0);
}

TEST(DrawCircle, ArcOfAFlatEllipseCoversItsShadow) {
  // Aspect 0: the ellipse is a line; an arc over the upper half still spans it end to end.
  Screen s;
  // Over a quarter turn the cosine falls from 1 to 0, so the arc covers columns 200 back to 160,
  // 41 pixels on the one row, and leaves the left half empty.
  DrawCircle(s, 160, 100, 40, 2, Options(0.0, kPi / 2, 0.0));
  for (int x = 160; x <= 200; ++x) EXPECT_EQ(At(s, x, 100), 2) << x;
  EXPECT_EQ(At(s, 150, 100), 0);
  EXPECT_EQ(CountColour(s, 2), 41);
}

}  // namespace
}  // namespace tw
