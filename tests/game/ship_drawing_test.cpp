// The four ship figures: their extent, their colours and step order, and how the world window
// scales and the viewport clips them.
#include "game/ship_drawing.h"

#include <gtest/gtest.h>

#include <limits>

#include "display/pixels.h"
#include "display/screen.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

using test::At;

struct Span {
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << "x " << s.minX << ".." << s.maxX << ", y " << s.minY << ".." << s.maxY;
}

struct ShipDrawingTest : ::testing::Test {
  // The pixels that are no longer `background`.
  Span Drawn(int background = 0) const {
    Span span;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (At(g.screen, x, y) == background) continue;
        span.minX = std::min(span.minX, x);
        span.maxX = std::max(span.maxX, x);
        span.minY = std::min(span.minY, y);
        span.maxY = std::max(span.maxY, y);
      }
    }
    return span;
  }

  FakeHost host;
  Game g{host};
};

TEST_F(ShipDrawingTest, AnUnknownTypeChangesNoPixel) {
  for (float type : {0.0f, 5.0f, -1.0f, 2.5f, std::numeric_limits<float>::quiet_NaN()}) {
    FillBox(g.screen, 0, 0, 319, 199, 7);
    DrawShip(g, 100, 100, type, 20, 10);
    EXPECT_EQ(Drawn(7), Span{}) << "type " << type;
  }
}

TEST_F(ShipDrawingTest, EachFigureSpansItsHullAndMastWithoutLeakingFills) {
  struct Case {
    float type;
    Span span;
  };
  const Case cases[] = {
      {1, {58, 151, 64, 106}},  // Destroyer: -42..51, mast top -36, keel +6
      {2, {55, 180, 63, 112}},  // Aircraft Carrier: -45..80, -37..12
      {3, {55, 161, 50, 106}},  // Heavy Cruiser: -45..61, -50..6
      {4, {73, 147, 74, 106}},  // Tanker: -27..47, funnel top -26
  };
  for (const Case& c : cases) {
    FillBox(g.screen, 0, 0, 319, 199, 0);
    DrawShip(g, 100, 100, c.type, 20, 10);
    EXPECT_EQ(Drawn(), c.span) << "type " << c.type;
  }
}

TEST_F(ShipDrawingTest, ColoursComeFromTheRoundedArgumentsAndLaterStepsLieOnTop) {
  // border 10.5 rounds to B = 10 and paint 21.5 to P = 22 (halves to even).
  struct Case {
    float type;
    int dx, dy;
    int colour;
    const char* what;
  };
  const Case cases[] = {
      {1, 13, 0, 13, "hull paint B+3"},
      {1, 20, 5, 10, "waterline drawn after the hull's fill"},
      {1, -29, -7, 13, "after deckhouse B+3"},
      {1, -21, -9, 11, "after gun B+1"},
      {1, 0, -13, 14, "bridge B+4"},
      {1, -3, -30, 10, "mast"},
      {2, 0, -16, 9, "island B-1"},
      {2, 17, -16, 11, "island outline B+1"},
      {2, 17, 3, 11, "hull paint B+1"},
      {2, -27, -30, 10, "mast"},
      {3, -44, -5, 8, "stern fitting B-2"},
      {3, -15, -5, 10, "superstructure in B"},
      {3, 20, -8, 10, "superstructure in B"},
      {3, 0, 1, 12, "hull paint B+2"},
      {4, -18, -11, 22, "stern castle in P"},
      {4, 40, -2, 22, "bow in P"},
      {4, 39, -9, 23, "forecastle P+1"},
      {4, -11, -22, 11, "funnel B+1"},
      {4, -27, -10, 10, "stern in B"},
  };
  for (const Case& c : cases) {
    FillBox(g.screen, 0, 0, 319, 199, 0);
    DrawShip(g, 100, 100, c.type, 21.5f, 10.5f);
    EXPECT_EQ(At(g.screen, 100 + c.dx, 100 + c.dy), c.colour)
        << "type " << c.type << ": " << c.what;
  }
}

TEST_F(ShipDrawingTest, TheWindowScalesEachAxisOnItsOwn) {
  // 201 x 101 pixels for 100 x 100 units: twice as wide, as tall as without a window.
  SetView(g.screen, 0, 0, 200, 100);
  SetWindow(g.screen, 0, 0, 100, 100);
  DrawShip(g, 45, 50, 1, 20, 10);
  EXPECT_EQ(Drawn(), (Span{6, 192, 14, 56}));
}

TEST_F(ShipDrawingTest, TheViewClipsTheFigureAndItsFills) {
  // The view's left edge cuts the bridge at dx 1: its fill seed (dx 0) lies outside, so the
  // part inside stays unpainted, while the hull's fill runs up to the edge.
  SetView(g.screen, 101, 50, 150, 150);
  DrawShip(g, -1, 50, 1, 20, 10);
  EXPECT_EQ(Drawn(), (Span{101, 150, 76, 106}));
  EXPECT_EQ(At(g.screen, 101, 100), 13) << "hull paint at the edge";
  EXPECT_EQ(At(g.screen, 150, 95), 13) << "hull paint at the other edge";
  EXPECT_EQ(At(g.screen, 105, 87), 0) << "bridge inside the view, seed outside";
}

}  // namespace
}  // namespace tw
