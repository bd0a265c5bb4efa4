/*
 * Turns controller input into key presses, a left button and pointer steps. Buttons map
 * statelessly through PadButtonAction, while PadPointer holds the last stick axes and integrates
 * their speed over the milliseconds passed to Advance.
 */
#include "host/pad.h"

#include <cmath>
#include <cstdlib>

#include "host/pc_keys.h"

namespace tw {

PadAction PadButtonAction(PadButton button) {
  const auto key = [](PcKey k) { return PadAction{PcKeyPress(k, {}), false}; };
  switch (button) {
    case PadButton::A:
      return {std::nullopt, true};
    case PadButton::B:
      return key(PcKey::Escape);
    case PadButton::X:
      return key(PcKey::N);
    case PadButton::Y:
      return key(PcKey::Y);
    case PadButton::Start:
      return key(PcKey::Enter);
    case PadButton::DpadUp:
      return key(PcKey::Up);
    case PadButton::DpadDown:
      return key(PcKey::Down);
    case PadButton::DpadLeft:
      return key(PcKey::Left);
    case PadButton::DpadRight:
      return key(PcKey::Right);
  }
  return {};
}

double PadPixelsPerSecond(int axis) {
  // An axis of -32768 is clipped to 32767, so both ends give the same top speed.
  const int push = std::min(std::abs(axis), kPadAxisMax);
  if (push <= kPadDeadZone) return 0;
  const double beyond =
      static_cast<double>(push - kPadDeadZone) / static_cast<double>(kPadAxisMax - kPadDeadZone);
  return std::copysign(kPadFastestPixelsPerSecond * beyond * beyond, static_cast<double>(axis));
}

Point2 PadPointer::Advance(uint64_t millis) {
  const double seconds = static_cast<double>(millis) / 1000.0;
  carryX_ += 2 * PadPixelsPerSecond(x_) * seconds;
  carryY_ += PadPixelsPerSecond(y_) * seconds;
  if (!Moving()) carryX_ = carryY_ = 0;
  // Truncating toward zero treats both directions alike: at full push right each millisecond adds
  // 0.64 units, so the first moves 0 and the second 1, carrying 0.28.
  const Point2 move{static_cast<int>(std::trunc(carryX_)), static_cast<int>(std::trunc(carryY_))};
  carryX_ -= move.x;
  carryY_ -= move.y;
  return move;
}

}  // namespace tw
