// The game's three ways of turning a real into a whole number.
#pragma once

#include <cmath>
#include <cstdint>

namespace tw {

// To the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Values beyond +-1e15 (or not numbers) are clamped so the result is always defined, in 64 bits
// on every platform.
inline int64_t RoundHalfEven(double v) {
  if (!(v > -1e15)) v = -1e15;
  if (!(v < 1e15)) v = 1e15;
  double down = std::floor(v);
  double rest = v - down;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) down += 1.0;
  return static_cast<int64_t>(down);
}

// A whole number within RoundHalfEven's clamp as a real again: exact, as 1e15 is below 2^53.
inline double ExactReal(int64_t whole) {
  return static_cast<double>(whole);
}

// RoundHalfEven for arithmetic that goes on in reals.
inline double RoundHalfEvenReal(double v) {
  return ExactReal(RoundHalfEven(v));
}

// FIX: truncate toward zero.
inline double Fix(double v) {
  return std::trunc(v);
}

// INT: round down.
inline double Int(double v) {
  return std::floor(v);
}

}  // namespace tw
