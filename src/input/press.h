// A press of the left button on the screens that take clicks, acted on once.
#pragma once

namespace tw {

struct Machine;

// The press-handled flag of a screen's loop. A press counts on the first pass that sees the
// button down; held, it does nothing more until the button is seen up. The flag starts from the
// button as it is when the screen opens, read before the loop first waits: so a button held
// since before (the click that opened the screen) does nothing, while a press that is the
// screen's first input counts, though it arrives during that first wait.
struct PressWatch {
  bool handled = true;
};

// Reads the pointer as the screen opens (into leftBtn and the rest, as ReadPointer does).
PressWatch WatchPresses(Machine& g);

// One pass of a screen's loop: the host's idle pass, the pointer read into the shared state,
// and true when the button is down for a press not yet acted on.
bool PressPass(Machine& g, PressWatch& watch);

}  // namespace tw
