// The page's pacing, as plain arithmetic on real time in milliseconds: the game's clock moves on
// one millisecond a pass and is kept in step with real time. Yielding to the browser costs far
// more than a millisecond, so passes run in batches: on while the clock is behind real time,
// and a wait, the yield, once it has caught up.
#pragma once

#include <cstdint>
#include <optional>

namespace tw {

class PageClock {
 public:
  // Passes further behind real time than this give up catching up instead of racing.
  static constexpr double kMaxLagMs = 100;
  // Even a game that is behind yields this often, so the page keeps answering.
  static constexpr double kLongestBatchMs = 10;

  explicit PageClock(double realNowMs) : base_(realNowMs), lastYield_(realNowMs) {}

  uint64_t Millis() const { return clock_; }

  // The clock moves on one millisecond. Returns how long to wait before the next pass
  // (0: only yield), or nullopt when the next pass should run at once.
  std::optional<double> AfterPass(double realNowMs);

  // The caller yielded (or waited) and the browser gave control back at this time.
  void Resumed(double realNowMs) { lastYield_ = realNowMs; }

  // The clock's millisecond by real time (never behind the clock): where an idle wait is.
  uint64_t InStep(double realNowMs) const;

  // How long an idle pass may wait for input before the clock could reach untilMillis - 1.
  double IdleWait(uint64_t untilMillis, double realNowMs) const;

  // An idle wait ended (input came, or its time did): the clock is set to the millisecond of
  // real time, never back and never past untilMillis - 1.
  void EndIdle(uint64_t untilMillis, double realNowMs);

 private:
  double RealMillis(double realNowMs) const { return realNowMs - base_; }

  uint64_t clock_ = 0;
  double base_;  // the real time at which the clock was 0, as far as keeping step goes
  double lastYield_;
};

}  // namespace tw
