// Key traps, the timer event, delivery points, Delay and the key stream.
#include "input/events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "game/game.h"
#include "input/keyboard.h"

namespace tw {
namespace {

// Runs key traps, the timer event and Delay against a fake host whose clock moves about a
// millisecond a pass, so a one-second timer needs some thousand passes to fire. A test binds a
// handler, switches its event on and then makes passes; HostPass takes in keys, notes due firings
// and delivers them, and DeliverEvents delivers without a pass. The handlers take no state of
// their own, so they count in static members, which SetUp must clear before each test.
struct EventsTest : ::testing::Test {
  FakeHost host;
  Game g{host};
  static inline int ticks = 0;
  static inline int traps = 0;
  void SetUp() override {
    ticks = 0;
    traps = 0;
  }
  void Passes(int n) {
    for (int i = 0; i < n; ++i) HostPass(g);
  }
  static void CountTick(Game&) { ++ticks; }
  static void CountTrap(Game&) { ++traps; }
};

// The members are character, scan code and shift state. The character is 0, so only the scan code
// and Alt identify the key.
const KeyPress kAltV{0, 47, kShiftAlt};

TEST_F(EventsTest, TimerKeepsItsPeriodOnAverage) {
  BindTimer(g, 1, CountTick);
  SetTimer(g, EventState::On);
  Passes(10000);
  EXPECT_EQ(ticks, 10);
}

// With 1100 passes before and 3000 after the hold, the clock stands near 4100: the firings due at
// 2, 3 and 4 seconds collapse into one. The last 500 passes stop short of 5 seconds, so another
// tick there would be a leftover firing.
TEST_F(EventsTest, HeldTimerDeliversOneFiringWhenSwitchedOnAgain) {
  BindTimer(g, 1, CountTick);
  SetTimer(g, EventState::On);
  Passes(1100);
  ASSERT_EQ(ticks, 1);
  SetTimer(g, EventState::Held);
  Passes(3000);
  EXPECT_EQ(ticks, 1);
  SetTimer(g, EventState::On);
  DeliverEvents(g);
  EXPECT_EQ(ticks, 2) << "exactly one held firing";
  Passes(500);
  EXPECT_EQ(ticks, 2);
}

// Same timing as the held case, but Off drops what falls due, so switching on again leaves nothing
// to deliver and the count stays at 1.
TEST_F(EventsTest, OffTimerForgetsItsFirings) {
  BindTimer(g, 1, CountTick);
  SetTimer(g, EventState::On);
  Passes(1100);
  SetTimer(g, EventState::Off);
  Passes(3000);
  SetTimer(g, EventState::On);
  DeliverEvents(g);
  EXPECT_EQ(ticks, 1);
}

TEST_F(EventsTest, AHandlerIsNotReenteredButOtherEventsStayLive) {
  static int depth = 0;
  static int maxDepth = 0;
  // Statics outlive a run of the test, so a repeated run in the same process needs them cleared.
  depth = maxDepth = 0;
  BindTimer(g, 1, [](Game& game) {
    ++ticks;
    maxDepth = std::max(maxDepth, ++depth);
    for (int i = 0; i < 2500; ++i) HostPass(game);  // a long handler, like a message box
    --depth;
  });
  DefineKeyTrap(g, 15, kShiftAlt, 47);
  BindKeyTrap(g, 15, CountTrap);
  SetKeyTrap(g, 15, EventState::On);
  SetTimer(g, EventState::On);
  host.onPass = [](FakeHost& h) {
    // The first firing comes near 1000 and its handler runs for 2500 passes, so a key at 1500
    // arrives while the handler is still active.
    if (h.Millis() == 1500) h.keys.push_back(kAltV);
  };
  Passes(1100);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(traps, 1) << "the key trap runs inside the timer's handler";
  // Delivery must give the timer its On state back once the handler has returned.
  EXPECT_EQ(g.events.timer.state, EventState::On);
}

// Returning from a handler must not overwrite a state the handler set itself. Five seconds would
// bring five ticks if Off were undone.
TEST_F(EventsTest, AHandlerThatSwitchesItsEventOffKeepsItOff) {
  BindTimer(g, 1, [](Game& game) {
    ++ticks;
    SetTimer(game, EventState::Off);
  });
  SetTimer(g, EventState::On);
  Passes(5000);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(g.events.timer.state, EventState::Off);
}

TEST_F(EventsTest, TrappedKeysLeaveTheKeyStreamAndRunTheirHandlerEachTime) {
  DefineKeyTrap(g, 15, kShiftAlt, 47);
  BindKeyTrap(g, 15, CountTrap);
  SetKeyTrap(g, 15, EventState::On);
  host.keys = {kAltV, KeyPress{'a', 30, 0}, kAltV};
  Passes(3);
  EXPECT_EQ(traps, 2);
  EXPECT_EQ(ReadKey(g), CharacterKey('a'));
  EXPECT_EQ(ReadKey(g), std::nullopt);
}

// The buffer keeps the first 15 keys it is not read from; a trapped key needs no room in it.
TEST_F(EventsTest, TheKeyboardBufferKeepsFifteenKeysAndTrapsStillRunWhenItIsFull) {
  DefineKeyTrap(g, 15, kShiftAlt, 47);
  BindKeyTrap(g, 15, CountTrap);
  SetKeyTrap(g, 15, EventState::On);
  for (char c = 'a'; c <= 't'; ++c) host.Type(c);  // 20 keys in one pass
  host.keys.push_back(kAltV);
  Passes(1);
  EXPECT_EQ(traps, 1);
  std::string kept;
  for (std::optional<Key> key; (key = ReadKey(g));) kept += static_cast<char>(key->character);
  EXPECT_EQ(kept, "abcdefghijklmno");

  host.Type('u');  // room again once read
  Passes(1);
  EXPECT_EQ(ReadKey(g), CharacterKey('u'));
}

TEST_F(EventsTest, AnOffTrapLetsItsKeyThrough) {
  DefineKeyTrap(g, 16, kShiftCtrl, 68);
  BindKeyTrap(g, 16, CountTrap);
  host.keys = {KeyPress{0, 68, kShiftCtrl}};
  Passes(1);
  EXPECT_EQ(traps, 0);
  EXPECT_EQ(ReadKey(g), ScanKey(68));
}

TEST_F(EventsTest, NothingIsDeliveredWhileARoutineHoldsEventsBack) {
  BindTimer(g, 1, CountTick);
  SetTimer(g, EventState::On);
  {
    // Two firings fall due within these 2500 passes. They merge into one, which the first pass
    // after the guard's scope delivers.
    NoDelivery guard(g);
    Passes(2500);
    EXPECT_EQ(ticks, 0);
  }
  HostPass(g);
  EXPECT_EQ(ticks, 1);
}

TEST_F(EventsTest, DelayThrowsKeysAwayUnlessTypingOut) {
  host.onPass = [](FakeHost& h) {
    if (h.Millis() == 50) h.Type('k');
  };
  Delay(g, 0.2);
  EXPECT_EQ(ReadKey(g), std::nullopt);
  host.AdvanceTo(0);
  g.state.typeOut = 1;
  Delay(g, 0.2);
  EXPECT_EQ(ReadKey(g), CharacterKey('k'));
}

TEST_F(EventsTest, DelayLastsFromItsTimeUpToOneClockStepMore) {
  // The starts fall at different points of the clock's step, since the wait's length depends on
  // where in a step it begins.
  for (uint64_t start : {0u, 20u, 54u, 55u, 1234u}) {
    host.AdvanceTo(start);
    Delay(g, 1);
    const double took = static_cast<double>(host.Millis() - start) / 1000.0;  // exact: a few ms
    EXPECT_GE(took, 0.99) << start;
    EXPECT_LE(took, 1.06) << start;
  }
  host.AdvanceTo(100);
  uint64_t before = host.Millis();
  Delay(g, 0.000001);
  EXPECT_LE(host.Millis() - before, 56u) << "a tiny delay ends at the next clock step";
  EXPECT_GT(host.Millis(), before);
}

TEST_F(EventsTest, ClosingTheWindowUnwinds) {
  // Zero is a quit request too, as the test is whether a value is present. HostPass throws instead
  // of returning, which ends whatever loops are waiting on it.
  host.quit = 0;
  EXPECT_THROW(HostPass(g), ProgramEnd);
}

// A host that notes how long each idle pass was allowed to wait.
class IdleNotingHost : public FakeHost {
 public:
  // Records the limit, then makes a normal pass so that time still moves. The list grows only when
  // IdleHostPass chose to wait, so its size tells a wait from a plain pass.
  void IdlePass(uint64_t untilMillis) override {
    idleUntil.push_back(untilMillis);
    Pass();
  }
  std::vector<uint64_t> idleUntil;
};

// The waiting loops let the host sleep only while nothing is due: not with keys in the buffer
// or a firing waiting to be delivered, and not past the timer's next firing, held or not.
TEST(IdlePassTest, TheHostWaitsOnlyWhileNothingIsDue) {
  IdleNotingHost host;
  Game g{host};
  BindTimer(g, 1, [](Game&) {});
  IdleHostPass(g);
  ASSERT_EQ(host.idleUntil.size(), 1u);
  EXPECT_EQ(host.idleUntil[0], UINT64_MAX) << "no timer: until input";

  SetTimer(g, EventState::On);
  uint64_t firing = 0;
  {
    IdleHostPass(g);
    ASSERT_EQ(host.idleUntil.size(), 2u);
    firing = host.idleUntil[1];
    const uint64_t runs = g.events.timer.runs;
    while (g.events.timer.runs == runs && host.Millis() < 5000) HostPass(g);
    EXPECT_EQ(host.Millis(), firing) << "the wait ends at the pass that fires the timer";
  }

  SetTimer(g, EventState::Held);
  while (!g.events.timer.pending && host.Millis() < 5000) HostPass(g);
  IdleHostPass(g);
  ASSERT_EQ(host.idleUntil.size(), 3u) << "a held firing waits for the game, not the clock";
  EXPECT_LE(host.idleUntil[2], host.Millis() + 1000);

  SetTimer(g, EventState::On);  // the held firing is now due at the next delivery point
  IdleHostPass(g);
  EXPECT_EQ(host.idleUntil.size(), 3u) << "a plain pass: there is a firing to deliver";

  host.Type('k');
  HostPass(g);
  IdleHostPass(g);
  EXPECT_EQ(host.idleUntil.size(), 3u) << "a plain pass: a key waits in the buffer";
  EXPECT_EQ(ReadKey(g), CharacterKey('k'));
}

// A trap pressed inside a routine that lets no events in waits for the routine, and the
// routine's own waits still let the host sleep meanwhile.
TEST(IdlePassTest, AWaitInsideAHoldSleepsThoughATrapIsWaiting) {
  IdleNotingHost host;
  Game g{host};
  DefineKeyTrap(g, 15, kShiftAlt, 47);
  BindKeyTrap(g, 15, [](Game&) {});
  SetKeyTrap(g, 15, EventState::On);
  {
    NoDelivery guard(g);
    host.keys.push_back(kAltV);
    HostPass(g);
    ASSERT_TRUE(g.events.traps[15].slot.pending);
    IdleHostPass(g);
    EXPECT_EQ(host.idleUntil.size(), 1u) << "an idle pass, though the trap waits";
  }
  IdleHostPass(g);
  EXPECT_EQ(host.idleUntil.size(), 1u) << "a plain pass once the hold is over";
  EXPECT_EQ(g.events.traps[15].slot.runs, 1u);
}

}  // namespace
}  // namespace tw
