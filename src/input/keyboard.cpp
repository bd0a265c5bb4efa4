/*
 * Keys leave the shared buffer oldest first; both waits loop on host passes, which fill it and
 * deliver due events unless held back.
 */
#include "input/keyboard.h"

#include "input/events.h"
#include "input/machine.h"
#include "state/flags.h"

namespace tw {

void BufferKey(Machine& g, const KeyPress& key) {
  if (g.events.keys.size() < kKeyBufferSize) g.events.keys.push_back(key);
}

std::optional<Key> ReadKey(Machine& g) {
  auto& keys = g.events.keys;
  if (keys.empty()) return std::nullopt;
  const KeyPress key = keys.front();
  keys.pop_front();
  if (key.character != 0) return Key{key.character, 0};
  return ScanKey(key.scan);
}

Key WaitKey(Machine& g) {
  std::optional<Key> key;
  while (!(key = ReadKey(g))) IdleHostPass(g);
  return *key;
}

void Delay(Machine& g, double seconds) {
  const double end = ClockSeconds(g) + seconds;
  // The pass comes first and the end must be exceeded, so even zero seconds waits for the next
  // clock step.
  do {
    IdleHostPassUntil(g, NextClockStepMillis(g.host.Millis()));
    // Drops at most one key per pass.
    if (!IsOn(g.state.typeOut)) ReadKey(g);
  } while (ClockSeconds(g) <= end);
}

}  // namespace tw
