// Everything the game runs on, in one place: the host, the screen, the shared game state, the
// events and the mouse driver. Every routine of the game takes it.
#pragma once

#include <string>

#include "display/screen.h"
#include "host/host.h"
#include "input/events.h"
#include "input/mouse.h"
#include "state/game_state.h"
#include "state/random.h"

namespace tw {

struct Game {
  explicit Game(Host& h) : host(h) { host.AttachScreen(&screen); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Host& host;
  Screen screen;
  GameState state;
  Events events;
  MouseDriverState mouse;
  Random rng;
  std::string lastPanelLabel;  // what ShowPanelLabel printed last, printed again for no control
};

}  // namespace tw
