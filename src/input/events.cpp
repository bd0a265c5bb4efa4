// Key traps, the timer event and their delivery at the delivery points.
#include "input/events.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "input/keyboard.h"
#include "input/machine.h"

namespace tw {

namespace {

constexpr double kClockStepsPerSecond = 18.2;
// A timer further off than this many clock steps is looked at again after them.
constexpr int kMaxStepsToTimer = 1000;

KeyTrap* TrapAt(Machine& g, int n) {
  if (n < 0 || n >= kKeyTrapCount) return nullptr;
  return &g.events.traps[static_cast<size_t>(n)];
}

void Trigger(EventSlot& slot) {
  if (slot.state != EventState::Off) slot.pending = true;
}

void ChangeState(EventSlot& slot, EventState state) {
  slot.state = state;
  if (state == EventState::Off) slot.pending = false;
  if (slot.running) slot.setWhileRunning = true;
}

// Runs the handler with its own event held; afterwards the event is on again unless the
// handler switched it itself.
void Run(Machine& g, EventSlot& slot) {
  slot.pending = false;
  slot.running = true;
  slot.setWhileRunning = false;
  slot.state = EventState::Held;
  ++slot.runs;
  struct Restore {
    EventSlot& slot;
    ~Restore() {
      slot.running = false;
      if (!slot.setWhileRunning) slot.state = EventState::On;
    }
  } restore{slot};
  slot.handler(g.game);
}

bool Deliverable(const EventSlot& slot) {
  return slot.state == EventState::On && slot.pending && !slot.running && slot.handler;
}

bool IsTrapped(Machine& g, const KeyPress& key) {
  for (KeyTrap& trap : g.events.traps) {
    if (trap.defined && trap.slot.state != EventState::Off && trap.scan == key.scan &&
        trap.shifts == (key.shifts & (kShiftCtrl | kShiftAlt))) {
      Trigger(trap.slot);
      return true;
    }
  }
  return false;
}

// Each trapped key is delivered before the next is read, so two presses in one pass still run
// the handler twice.
void CollectKeys(Machine& g) {
  while (std::optional<KeyPress> key = g.host.NextKey()) {
    if (IsTrapped(g, *key)) {
      DeliverEvents(g);
    } else {
      BufferKey(g, *key);
    }
  }
}

void CheckTimer(Machine& g) {
  Events& e = g.events;
  if (e.timer.state == EventState::Off) return;
  double now = ClockSeconds(g);
  if (now - e.timerLastFired >= e.timerPeriod) {
    // Keep to the period on average although the clock moves in steps; after a long hold the
    // count starts again from now (firings are not accumulated).
    e.timerLastFired += e.timerPeriod;
    if (now - e.timerLastFired >= e.timerPeriod) e.timerLastFired = now;
    Trigger(e.timer);
  }
}

double ClockStepAt(uint64_t millis) {
  return std::floor(static_cast<double>(millis) * kClockStepsPerSecond / 1000.0);
}

// What every pass does after the host's part.
void AfterPass(Machine& g) {
  if (std::optional<int> code = g.host.QuitRequested()) throw ProgramEnd{*code};
  CollectKeys(g);
  CheckTimer(g);
  DeliverEvents(g);
}

// A firing taken while its event was held is delivered at the next delivery point once the
// event is on again, one pass away. (While the event stays held it waits for the game, not
// for the clock; so does every event while a routine without delivery points runs.)
bool EventWaiting(const Events& e) {
  if (e.holdDepth > 0) return false;
  if (Deliverable(e.timer)) return true;
  for (const KeyTrap& trap : e.traps) {
    if (Deliverable(trap.slot)) return true;
  }
  return false;
}

// The first millisecond at which the timer is due, as CheckTimer sees it: the clock moves in
// steps, so the steps are walked (a period is a few dozen of them at most).
uint64_t NextTimerMillis(const Machine& g) {
  const Events& e = g.events;
  uint64_t m = g.host.Millis();
  for (int steps = 0; steps < kMaxStepsToTimer; ++steps) {
    m = NextClockStepMillis(m);
    if (ClockStepAt(m) / kClockStepsPerSecond - e.timerLastFired >= e.timerPeriod) return m;
  }
  return m;
}

}  // namespace

double ClockSeconds(const Machine& g) {
  return ClockStepAt(g.host.Millis()) / kClockStepsPerSecond;
}

uint64_t NextClockStepMillis(uint64_t millis) {
  const double step = ClockStepAt(millis);
  // The estimate lands within a millisecond of the step; the same rounding as the clock's
  // settles it.
  auto next = static_cast<uint64_t>((step + 1) * 1000.0 / kClockStepsPerSecond);
  if (next <= millis) next = millis + 1;
  while (next > millis + 1 && ClockStepAt(next - 1) > step) --next;
  while (ClockStepAt(next) <= step) ++next;
  return next;
}

void DefineKeyTrap(Machine& g, int n, int shiftState, int scanCode) {
  if (KeyTrap* trap = TrapAt(g, n)) {
    trap->defined = true;
    trap->shifts = static_cast<uint8_t>(shiftState & (kShiftCtrl | kShiftAlt));
    trap->scan = static_cast<uint8_t>(scanCode);
  }
}

void BindKeyTrap(Machine& g, int n, EventHandler handler) {
  if (KeyTrap* trap = TrapAt(g, n)) trap->slot.handler = handler;
}

void SetKeyTrap(Machine& g, int n, EventState state) {
  if (KeyTrap* trap = TrapAt(g, n)) ChangeState(trap->slot, state);
}

void BindTimer(Machine& g, double periodSeconds, EventHandler handler) {
  g.events.timerPeriod = periodSeconds;
  g.events.timer.handler = handler;
}

void SetTimer(Machine& g, EventState state) {
  Events& e = g.events;
  if (state == EventState::On && e.timer.state == EventState::Off) {
    e.timerLastFired = ClockSeconds(g);  // the period counts from now
  }
  ChangeState(e.timer, state);
}

void DeliverEvents(Machine& g) {
  if (g.events.holdDepth > 0) return;
  for (KeyTrap& trap : g.events.traps) {
    if (Deliverable(trap.slot)) Run(g, trap.slot);
  }
  if (Deliverable(g.events.timer)) Run(g, g.events.timer);
}

void HostPass(Machine& g) {
  g.host.Pass();
  AfterPass(g);
}

void IdleHostPass(Machine& g) {
  IdleHostPassUntil(g, UINT64_MAX);
}

void IdleHostPassUntil(Machine& g, uint64_t millis) {
  if (!g.events.keys.empty() || EventWaiting(g.events)) return HostPass(g);
  if (g.events.timer.state != EventState::Off) millis = std::min(millis, NextTimerMillis(g));
  g.host.IdlePass(millis);
  AfterPass(g);
}

NoDelivery::NoDelivery(Machine& g) : g_(g) {
  ++g_.events.holdDepth;
}
NoDelivery::~NoDelivery() {
  --g_.events.holdDepth;
}

}  // namespace tw
