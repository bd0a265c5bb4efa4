// The ship figures, drawn step by step from offsets around an anchor inside the hull. Every
// figure faces right; the world window scales it, so the same offsets serve every range.
#include "game/ship_drawing.h"

#include <initializer_list>

#include "base/rounding.h"
#include "display/screen.h"
#include "game/game.h"

namespace tw {

namespace {

struct Offset {
  int dx;
  int dy;
};

// Draws in offsets from the anchor. The offset is added before the window maps the point,
// so the figure scales with the window.
struct Pen {
  Screen& s;
  float x;
  float y;
  int border;  // B: the colour of every line unless a step says otherwise, and of fill edges
  int paint;   // P

  float X(int dx) const { return x + static_cast<float>(dx); }
  float Y(int dy) const { return y + static_cast<float>(dy); }

  void Line(Offset a, Offset b, int colour) const {
    DrawLine(s, X(a.dx), Y(a.dy), X(b.dx), Y(b.dy), colour);
  }
  void Line(Offset a, Offset b) const { Line(a, b, border); }
  void Polyline(std::initializer_list<Offset> points) const {
    const Offset* previous = nullptr;
    for (const Offset& p : points) {
      if (previous) Line(*previous, p);
      previous = &p;
    }
  }
  void Fill(Offset seed, int colour) const { PaintArea(s, X(seed.dx), Y(seed.dy), colour, border); }
  void Block(Offset a, Offset b, int colour) const {
    FillBox(s, X(a.dx), Y(a.dy), X(b.dx), Y(b.dy), colour);
  }
  void Outline(Offset a, Offset b, int colour) const {
    DrawBox(s, X(a.dx), Y(a.dy), X(b.dx), Y(b.dy), colour);
  }
};

void DrawDestroyer(const Pen& pen) {
  const int b = pen.border;
  pen.Polyline({{-42, -4}, {-36, 5}, {46, 6}, {51, -6}, {41, -4}, {11, -3}, {-30, -2}, {-42, -4}});
  pen.Fill({13, 0}, b + 3);
  pen.Polyline({{49, -4}, {46, 5}, {-2, 5}});  // the waterline, over the hull's paint
  pen.Polyline({{-32, -3}, {-30, -6}, {-32, -9}, {-41, -10}});
  pen.Polyline({{-39, -11}, {-32, -10}, {-28, -11}, {-26, -9}, {-27, -3}, {-32, -3}});
  pen.Line({-32, -10}, {-32, -9});
  pen.Fill({-29, -7}, b + 3);
  pen.Polyline({{-15, -3},
                {-17, -10},
                {-16, -15},
                {-24, -16},
                {-40, -19},
                {-40, -17},
                {-23, -13},
                {-24, -5},
                {-24, -3},
                {-15, -3}});  // after gun
  pen.Fill({-21, -9}, b + 1);
  pen.Polyline({{-8, -2}, {-7, -9}, {-9, -24}, {7, -24}, {12, -21}, {9, -15}, {9, -4}, {-8, -2}});
  pen.Fill({0, -13}, b + 4);       // bridge
  pen.Line({-3, -24}, {-3, -36});  // mast
}

void DrawCarrier(const Pen& pen) {
  const int b = pen.border;
  pen.Block({-27, -12}, {17, -20}, b - 1);  // island
  pen.Outline({17, -20}, {-27, -12}, b + 1);
  pen.Polyline({{-45, -12}, {-38, 11}, {68, 12}, {80, -11}, {-45, -12}});  // flat-decked hull
  pen.Line({-27, -13}, {-33, -19});
  pen.Line({-27, -20}, {-27, -37});  // mast
  pen.Line({31, -19}, {31, -10});
  pen.Polyline({{29, -14}, {31, -11}, {35, -14}});  // deck crane
  pen.Fill({17, 3}, b + 1);
}

void DrawCruiser(const Pen& pen) {
  const int b = pen.border;
  pen.Block({-44, -6}, {-43, -4}, b - 2);  // stern fittings
  pen.Block({-41, -6}, {-38, -4}, b - 2);
  pen.Block({-36, -6}, {-35, -4}, b - 2);
  pen.Polyline({{-45, -4}, {-28, 6}, {46, 5}, {61, -4}, {-45, -4}});
  pen.Polyline({{4, -50}, {2, -4}, {-7, -15}});  // tripod mast
  pen.Line({2, -4}, {11, -14});
  pen.Block({-26, -4}, {-4, -6}, b);  // superstructure, solid in the border colour
  pen.Block({15, -4}, {37, -12}, b);
  pen.Fill({0, 1}, b + 2);
}

void DrawTanker(const Pen& pen) {
  const int b = pen.border;
  const int p = pen.paint;
  pen.Polyline({{-27, -17},
                {-27, -3},
                {-24, 2},
                {-19, 5},
                {14, 6},
                {38, 6},
                {47, -4},
                {21, -3},
                {-12, -5},
                {-11, -17},
                {-27, -17}});  // hull with the stern castle
  pen.Fill({-18, -11}, p);
  pen.Fill({40, -2}, p);
  pen.Polyline({{23, -12}, {23, -3}, {20, -6}});  // derricks
  pen.Line({23, -3}, {26, -6});
  pen.Polyline({{8, -14}, {8, -4}, {4, -8}});
  pen.Line({12, -8}, {9, -5});
  pen.Polyline({{35, -4},
                {38, -6},
                {38, -9},
                {36, -10},
                {38, -12},
                {41, -12},
                {41, -10},
                {40, -4},
                {35, -4}});
  pen.Line({41, -12}, {46, -12});  // forecastle rails
  pen.Line({41, -11}, {45, -11});
  pen.Line({-11, -17}, {-11, -26}, b + 1);  // funnel
  pen.Fill({39, -9}, p + 1);
}

// A colour number from a real; wild values are already held to a safe range by the rounding.
int ColourOf(float value) {
  return static_cast<int>(RoundHalfEven(value) & 0xffff);
}

}  // namespace

void DrawShip(Game& g, float x, float y, float type, float paint, float border) {
  const Pen pen{g.screen, x, y, ColourOf(border), ColourOf(paint)};
  if (type == 1) {
    DrawDestroyer(pen);
  } else if (type == 2) {
    DrawCarrier(pen);
  } else if (type == 3) {
    DrawCruiser(pen);
  } else if (type == 4) {
    DrawTanker(pen);
  }
}

}  // namespace tw
