// Letterboxing and pointer coordinate mapping for the window host.
#include "host/window_math.h"

#include <algorithm>

namespace tw {

namespace {

constexpr int kMaxPrescale = 8;

// In 64 bits, so sizes near the int limit do not overflow.
long long CeilDiv(long long a, long long b) {
  // Rounds up only for a >= 0 and b > 0: 641 over 320 becomes 960 / 320 = 3.
  return (a + b - 1) / b;
}

long long FloorDiv(long long a, long long b) {
  // Division truncates toward zero, so a negative quotient with a remainder needs one less: for -5
  // over 3, q is -1 and the result -2.
  const long long q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

ScreenRect LetterboxRect(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  ScreenRect r;
  // Cross-multiplied to compare the shapes without rounding. 1920x1080 gives 5760 > 4320, so the
  // height rules: 1440x1080 at x 240.
  if (static_cast<long long>(width) * 3 > static_cast<long long>(height) * 4) {
    r.h = height;
    r.w = static_cast<int>(static_cast<long long>(height) * 4 / 3);
  } else {
    r.w = width;
    r.h = static_cast<int>(static_cast<long long>(width) * 3 / 4);
  }
  // A 1x1 area would otherwise get height 3 / 4 = 0, and WindowToDriver would treat the picture as
  // empty.
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

Point2 WindowToDriver(const ScreenRect& picture, Point2 window) {
  if (picture.w <= 0 || picture.h <= 0) return {kDriverWidth / 2, kDriverHeight / 2};
  const long long x =
      FloorDiv((static_cast<long long>(window.x) - picture.x) * kDriverWidth, picture.w);
  const long long y =
      FloorDiv((static_cast<long long>(window.y) - picture.y) * kDriverHeight, picture.h);
  return {static_cast<int>(std::clamp<long long>(x, 0, kDriverWidth - 1)),
          static_cast<int>(std::clamp<long long>(y, 0, kDriverHeight - 1))};
}

// The first window pixel of the driver unit, so that WindowToDriver gives the unit back
// whenever the window has at least one pixel a unit.
Point2 DriverToWindow(const ScreenRect& picture, Point2 driver) {
  const long long dx = std::clamp(driver.x, 0, kDriverWidth - 1);
  const long long dy = std::clamp(driver.y, 0, kDriverHeight - 1);
  // Rounded up: at width 1440 unit 1 starts at 2.25, so pixel 3 is taken, which maps back to 1;
  // pixel 2 would map back to 0.
  return {picture.x + static_cast<int>((dx * picture.w + kDriverWidth - 1) / kDriverWidth),
          picture.y + static_cast<int>((dy * picture.h + kDriverHeight - 1) / kDriverHeight)};
}

Point2 DriverToPicture(Point2 driver, int pictureWidth, int pictureHeight) {
  const int dx = std::clamp(driver.x, 0, kDriverWidth - 1);
  const int dy = std::clamp(driver.y, 0, kDriverHeight - 1);
  return {dx * pictureWidth / kDriverWidth, dy * pictureHeight / kDriverHeight};
}

int PrescaleFactor(int pictureWidth, int pictureHeight, const ScreenRect& target,
                   int maxTextureSize) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
  // The axis needing more enlargement decides: 320x200 into 1440x1080 takes max(5, 6) = 6.
  const long long wanted = std::max(CeilDiv(std::max(target.w, 1), pictureWidth),
                                    CeilDiv(std::max(target.h, 1), pictureHeight));
  long long factor = std::clamp<long long>(wanted, 1, kMaxPrescale);
  if (maxTextureSize > 0) {
    // With a limit of 1024 that 6 drops to 3 (960x600); the factor stops at 1 even if the picture
    // alone exceeds the limit.
    while (factor > 1 &&
           (pictureWidth * factor > maxTextureSize || pictureHeight * factor > maxTextureSize)) {
      --factor;
    }
  }
  return static_cast<int>(factor);
}

}  // namespace tw
