// The two key traps and the timer event, and the delivery points where their handlers run.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "host/host.h"

namespace tw {

struct Game;
struct Machine;
using EventHandler = void (*)(Game&);

enum class EventState { Off, On, Held };

struct EventSlot {
  EventState state = EventState::Off;
  EventHandler handler = nullptr;
  bool pending = false;  // one firing waiting to be delivered, at most
  bool running = false;  // its handler is running now
  bool setWhileRunning = false;
  uint64_t runs = 0;  // how often its handler has run
};

struct KeyTrap {
  EventSlot slot;
  bool defined = false;
  uint8_t shifts = 0;  // kShiftCtrl, kShiftAlt
  uint8_t scan = 0;
};

inline constexpr int kKeyTrapCount = 21;  // traps are numbered; the game uses 15 and 16

struct Events {
  std::array<KeyTrap, kKeyTrapCount> traps{};
  EventSlot timer;
  double timerPeriod = 1;
  double timerLastFired = 0;
  int holdDepth = 0;          // > 0 while a routine without delivery points runs
  std::deque<KeyPress> keys;  // the keyboard buffer
};

// The game's clock: seconds in steps of 1/18.2 second, from the host's clock. Monotonic.
double ClockSeconds(const Machine& g);

void DefineKeyTrap(Machine& g, int n, int shiftState, int scanCode);
void BindKeyTrap(Machine& g, int n, EventHandler handler);
void SetKeyTrap(Machine& g, int n, EventState state);
void BindTimer(Machine& g, double periodSeconds, EventHandler handler);
void SetTimer(Machine& g, EventState state);

// One host pass with everything that belongs to it: input collected, key traps taken out of
// the key stream, the timer checked, and (unless held back) due events delivered.
void HostPass(Machine& g);
// The same, for the loops that only wait for input: after it nothing changes before input
// comes or the timer fires, so the host may sleep till then. With keys still waiting in the
// buffer, or an event waiting to be delivered, it is a plain pass: there is work.
void IdleHostPass(Machine& g);
// The same, sleeping at most until the host's clock reaches `millis`: for loops that also
// watch the clock.
void IdleHostPassUntil(Machine& g, uint64_t millis);
// The host's millisecond at which the game's clock next takes a step after `millis`.
uint64_t NextClockStepMillis(uint64_t millis);
// A delivery point between the steps of the flow: due events run, no pass.
void DeliverEvents(Machine& g);

// Held by the routines that must not be interrupted, for the whole of their run: the waits and
// passes inside them deliver nothing. A trap pressed or a firing of the timer meanwhile waits
// (one of each at most) and is delivered at the first delivery point after the outermost
// hold has ended.
class NoDelivery {
 public:
  explicit NoDelivery(Machine& g);
  ~NoDelivery();
  NoDelivery(const NoDelivery&) = delete;
  NoDelivery& operator=(const NoDelivery&) = delete;

 private:
  Machine& g_;
};

// Thrown to unwind to main when the program ends (the game's exit or the window closed).
struct ProgramEnd {
  int exitCode;
};

}  // namespace tw
