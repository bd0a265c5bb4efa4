// What the input routines and the file readers run on: the host, the screen, the shared game
// state, the events, the mouse driver and the folder of the game's files. The game's context `Game`
// is built on it, one layer up; everything here takes a Machine, so a Game can be passed to any of
// it.
#pragma once

#include <utility>

#include "base/data_folder.h"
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
  DataFolder data;  // every file of the game is read and written through it
  Game& game;       // the whole context, which the event handlers receive

 protected:
  // Only a Game is a Machine: the handlers need the whole of it.
  Machine(Host& h, Game& whole, DataFolder folder) : host(h), data(std::move(folder)), game(whole) {
    host.AttachScreen(&screen);
  }
  ~Machine() = default;
};

}  // namespace tw
