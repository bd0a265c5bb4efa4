/*
 * Turns the button's level into single presses by remembering it between passes.
 */
#include "input/press.h"

#include "input/events.h"
#include "input/machine.h"
#include "input/mouse.h"

namespace tw {

PressWatch WatchPresses(Machine& g) {
  ReadPointer(g);
  return PressWatch{g.state.leftBtn != 0};
}

bool PressPass(Machine& g, PressWatch& watch) {
  IdleHostPass(g);
  ReadPointer(g);
  const bool down = g.state.leftBtn != 0;
  const bool fresh = down && !watch.handled;
  // Updated after the test, and on release too, which arms the next press.
  watch.handled = down;
  return fresh;
}

}  // namespace tw
