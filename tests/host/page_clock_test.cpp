// The page's pacing: passes in batches while the clock is behind real time, a wait once it has
// caught up, a yield at least every few milliseconds, and idle passes that jump the clock.
#include "host/page_clock.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(PageClockTest, APassAheadOfRealTimeWaitsForItAndOneBehindRunsOn) {
  PageClock clock(1000.0);
  EXPECT_EQ(clock.AfterPass(1000.0), 1.0);  // real time has not moved: wait a millisecond
  EXPECT_EQ(clock.Millis(), 1u);
  clock.Resumed(1005.0);
  // Five milliseconds went by in the wait: the next passes run without yielding until the
  // clock has caught up, then wait again.
  for (int pass = 2; pass <= 5; ++pass) EXPECT_FALSE(clock.AfterPass(1005.0)) << pass;
  EXPECT_EQ(clock.AfterPass(1005.0), 1.0);
  EXPECT_EQ(clock.Millis(), 6u);
}

TEST(PageClockTest, ABusyBatchStillYieldsEveryFewMilliseconds) {
  PageClock clock(0.0);
  clock.Resumed(50.0);  // fifty milliseconds behind
  EXPECT_FALSE(clock.AfterPass(55.0));
  EXPECT_EQ(clock.AfterPass(50.0 + PageClock::kLongestBatchMs), 0.0);
}

TEST(PageClockTest, FallingFarBehindGivesUpCatchingUp) {
  PageClock clock(0.0);
  clock.Resumed(1000.0);  // a second behind: the tab was hidden
  const std::optional<double> first = clock.AfterPass(1000.0);
  EXPECT_EQ(clock.Millis(), 1u);
  EXPECT_FALSE(first);
  // From here the clock keeps step with real time again instead of racing through a second.
  EXPECT_EQ(clock.AfterPass(1000.0), 1.0);
}

TEST(PageClockTest, AnIdlePassWaitsUntilJustBeforeItsTimeAndJumpsTheClock) {
  struct Case {
    const char* what;
    uint64_t until;
    double woken;  // real time the wait ended
    uint64_t expected;
  };
  const Case cases[] = {
      {"its time came", 500, 499.0, 499},      {"input came first", 500, 123.6, 123},
      {"the timer was late", 500, 530.0, 499}, {"woken before the clock's own time", 500, -5.0, 0},
      {"nothing to wait for", 1, 400.0, 0},
  };
  for (const Case& c : cases) {
    PageClock clock(0.0);
    EXPECT_EQ(clock.IdleWait(c.until, 0.0), c.until > 1 ? static_cast<double>(c.until - 1) : 0)
        << c.what;
    clock.EndIdle(c.until, c.woken);
    EXPECT_EQ(clock.Millis(), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tw
