// Letterboxing, prescaling and the mapping between window points and the driver's units.
#include "host/window_math.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tw {
namespace {

struct LetterboxCase {
  int width;
  int height;
  ScreenRect expected;
};

TEST(WindowMathTest, ThePictureIsTheLargestCentred4By3Rectangle) {
  const std::vector<LetterboxCase> cases = {
      {960, 720, {0, 0, 960, 720}},        // exactly 4:3
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
      {641, 480, {0, 0, 640, 480}},        // an odd pixel to spare goes to the right
      {1, 1, {0, 0, 1, 1}},
      {0, 600, {}},
      {600, -5, {}},
  };
  for (const LetterboxCase& c : cases) {
    EXPECT_EQ(LetterboxRect(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

TEST(WindowMathTest, WindowPointsMapToDriverUnitsClampedToTheScreen) {
  const ScreenRect picture = LetterboxRect(1920, 1080);  // x 240..1679, y 0..1079
  struct Case {
    Point2 window;
    Point2 driver;
  };
  const std::vector<Case> cases = {
      {{240, 0}, {0, 0}},         {{1679, 1079}, {639, 199}}, {{240 + 720, 540}, {320, 100}},
      {{242, 5}, {0, 0}},        // 2.25 window pixels a driver unit across
      {{243, 6}, {1, 1}},        // and 5.4 down
      {{0, 500}, {0, 92}},       // in the left bar
      {{1919, 500}, {639, 92}},  // in the right bar
      {{-50, -50}, {0, 0}},      // outside the window altogether
      {{5000, 5000}, {639, 199}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowToDriver(picture, c.window), c.driver) << c.window.x << "," << c.window.y;
  }
  EXPECT_EQ(WindowToDriver(ScreenRect{}, {10, 10}), (Point2{320, 100})) << "no picture shown";
}

TEST(WindowMathTest, AWarpedPointerReadsBackWhereItWasPut) {
  for (const ScreenRect picture : {LetterboxRect(640, 480), LetterboxRect(704, 528),
                                   LetterboxRect(1920, 1080), LetterboxRect(1000, 1000)}) {
    for (int x = 0; x < kDriverWidth; ++x) {
      for (int y = 0; y < kDriverHeight; y += 13) {
        const Point2 window = DriverToWindow(picture, {x, y});
        ASSERT_EQ(WindowToDriver(picture, window), (Point2{x, y})) << picture.w << " " << x;
      }
    }
  }
}

TEST(WindowMathTest, DriverUnitsToPicturePixels) {
  EXPECT_EQ(DriverToPicture({639, 199}, 320, 200), (Point2{319, 199}));
  EXPECT_EQ(DriverToPicture({1, 0}, 320, 200), (Point2{0, 0}));
  EXPECT_EQ(DriverToPicture({639, 199}, 640, 200), (Point2{639, 199}));
  EXPECT_EQ(DriverToPicture({639, 199}, 640, 480), (Point2{639, 477}));
  EXPECT_EQ(DriverToPicture({-10, 900}, 320, 200), (Point2{0, 199}));
}

struct PrescaleCase {
  int width;
  int height;
  ScreenRect target;
  int maxTexture;
  int expected;
};

TEST(WindowMathTest, PrescaleEnlargesJustPastTheTargetWithinLimits) {
  const std::vector<PrescaleCase> cases = {
      {320, 200, {0, 0, 960, 720}, 0, 4},  // 720 / 200 rounds up to 4
      {320, 200, {0, 0, 320, 240}, 0, 2},
      {320, 200, {0, 0, 100, 75}, 0, 1},     // never below one
      {320, 200, {0, 0, 7680, 5760}, 0, 8},  // never above eight
      {640, 200, {0, 0, 960, 720}, 0, 4},    // the text screen is as tall as the picture
      {320, 200, {0, 0, 2560, 1920}, 2048, 6},
      {320, 200, {0, 0, 960, 720}, 100, 1},
      {0, 200, {0, 0, 960, 720}, 0, 1},
      {320, 200, {0, 0, INT_MAX, INT_MAX}, 0, 8},  // no overflow near the int limit
      {INT_MAX, INT_MAX, {0, 0, INT_MAX, INT_MAX}, INT_MAX, 1},
  };
  for (const PrescaleCase& c : cases) {
    EXPECT_EQ(PrescaleFactor(c.width, c.height, c.target, c.maxTexture), c.expected)
        << c.width << "x" << c.height << " into " << c.target.w << "x" << c.target.h;
  }
}

}  // namespace
}  // namespace tw
