/*
 * Keeps a pass-counted clock level with real time measured from a movable base: passes push it on
 * by one, idle waits let it jump, and neither takes it back.
 */
#include "host/page_clock.h"

#include <algorithm>
#include <cmath>

namespace tw {

std::optional<double> PageClock::AfterPass(double realNowMs) {
  ++clock_;
  const double ahead = static_cast<double>(clock_) - RealMillis(realNowMs);
  if (ahead > 0) return ahead;
  // Moving the base makes real time equal the clock, so a lag of 250 ms is dropped, not run as 250
  // passes.
  if (-ahead > kMaxLagMs) base_ = realNowMs - static_cast<double>(clock_);
  if (realNowMs - lastYield_ >= kLongestBatchMs) return 0.0;
  return std::nullopt;
}

uint64_t PageClock::InStep(double realNowMs) const {
  const double real = std::floor(RealMillis(realNowMs));
  return real > static_cast<double>(clock_) ? static_cast<uint64_t>(real) : clock_;
}

double PageClock::IdleWait(uint64_t untilMillis, double realNowMs) const {
  if (untilMillis <= clock_ + 1) return 0;
  const double last = static_cast<double>(untilMillis - 1);
  return std::max(0.0, last - RealMillis(realNowMs));
}

void PageClock::EndIdle(uint64_t untilMillis, double realNowMs) {
  if (untilMillis <= clock_ + 1) return;
  const double real = std::floor(RealMillis(realNowMs));
  const double last = static_cast<double>(untilMillis - 1);
  // The early return leaves `last` above the clock, so the clamp's bounds are in order.
  const double target = std::clamp(real, static_cast<double>(clock_), last);
  clock_ = static_cast<uint64_t>(target);
}

}  // namespace tw
