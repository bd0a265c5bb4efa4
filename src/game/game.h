// Everything the game runs on, in one place: the machine (host, screen, shared game state,
// events and mouse driver), the random numbers and what the screens remember between calls.
// Every routine of the game takes it.
#pragma once

#include <string>

#include "base/random.h"
#include "input/machine.h"

namespace tw {

struct Game : Machine {
  explicit Game(Host& h) : Machine(h, *this) {}

  Random rng;
  std::string lastPanelLabel;  // what ShowPanelLabel printed last, printed again for no control
};

}  // namespace tw
