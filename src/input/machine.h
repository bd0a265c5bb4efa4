// What the input routines and the file readers run on: the host, the screen, the shared game
// state, the events and the mouse driver. The game's context `Game` is built on it, one layer
// up; everything here takes a Machine, so a Game can be passed to any of it.
#pragma once

#include "display/screen.h"
#include "host/host.h"
#include "input/events.h"
#include "input/mouse.h"
#include "state/game_state.h"

namespace tw {

struct Game;

struct Machine {
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host;
  Screen screen;
  GameState state;
  Events events;
  MouseDriverState mouse;
  Game& game;  // the whole context, which the event handlers receive

 protected:
  // Only a Game is a Machine: the handlers need the whole of it.
  Machine(Host& h, Game& whole) : host(h), game(whole) { host.AttachScreen(&screen); }
  ~Machine() = default;
};

}  // namespace tw
