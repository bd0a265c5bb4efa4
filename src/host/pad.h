// A game controller as the game sees it: a mouse and a few keys. The left stick moves the
// pointer, faster the further it is pushed; A is the left button, B Escape, the d-pad the arrow
// keys, Start Enter, Y and X the keys Y and N (the quit prompt's answers). Host-neutral, so the
// mapping is one table whatever reports the pad.
#pragma once

#include <cstdint>
#include <optional>

#include "host/host.h"
#include "host/window_math.h"

namespace tw {

enum class PadButton { A, B, X, Y, Start, DpadUp, DpadDown, DpadLeft, DpadRight };

// What one button does: a key for the game (on pressing), or the pointer's left button.
struct PadAction {
  std::optional<KeyPress> key;
  bool leftButton = false;
};

PadAction PadButtonAction(PadButton button);

// A stick's axis, as SDL reports it: -32768 to 32767.
inline constexpr int kPadAxisMax = 32767;
// Inside this the stick rests: a worn pad never drifts the pointer.
inline constexpr int kPadDeadZone = 8000;
// The pointer's speed with the stick pushed all the way, in screen pixels a second: across the
// screen in one second.
inline constexpr double kPadFastestPixelsPerSecond = 320.0;

// The speed along one axis, in screen pixels a second (negative to the left or up): 0 inside
// the dead zone, growing with the square of the push beyond it, for fine aim near the middle.
double PadPixelsPerSecond(int axis);

// The pointer as the stick moves it, millisecond by millisecond of the host's clock, the
// fractions of a driver unit carried over, so a slow push still moves the pointer.
class PadPointer {
 public:
  void SetAxes(int x, int y) {
    x_ = x;
    y_ = y;
  }
  bool Moving() const { return PadPixelsPerSecond(x_) != 0 || PadPixelsPerSecond(y_) != 0; }
  // The movement in driver units (two across a pixel, one down) over `millis` of the clock.
  Point2 Advance(uint64_t millis);

 private:
  int x_ = 0;
  int y_ = 0;
  double carryX_ = 0;
  double carryY_ = 0;
};

}  // namespace tw
