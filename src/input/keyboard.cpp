/*
 * Keys queue in arrival order in the events' buffer, which reading empties from the front and the
 * waiting loops refill through host passes.
 */
#include "input/keyboard.h"

#include "input/events.h"
#include "input/machine.h"

namespace tw {

void BufferKey(Machine& g, const KeyPress& key) {
  if (g.events.keys.size() < kKeyBufferSize) g.events.keys.push_back(key);
}

std::string ReadKey(Machine& g) {
  auto& keys = g.events.keys;
  if (keys.empty()) return "";
  KeyPress key = keys.front();
  keys.pop_front();
  if (key.character != 0) return std::string(1, static_cast<char>(key.character));
  return std::string{'\0', static_cast<char>(key.scan)};
}

std::string WaitKey(Machine& g) {
  std::string key;
  while ((key = ReadKey(g)).empty()) IdleHostPass(g);
  return key;
}

void Delay(Machine& g, double seconds) {
  const double end = ClockSeconds(g) + seconds;
  // At least one pass runs, even for zero seconds; each sleeps at most to the next clock step and
  // drops at most one key.
  do {
    IdleHostPassUntil(g, NextClockStepMillis(g.host.Millis()));
    if (g.state.typeOut != 1) ReadKey(g);
  } while (ClockSeconds(g) <= end);
}

}  // namespace tw
