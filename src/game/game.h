// Everything the game runs on, in one place: the machine (host, screen, shared game state,
// events and mouse driver), the random numbers and what the screens remember between calls.
// Every routine of the game takes it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "base/random.h"
#include "input/machine.h"

namespace tw {

class MusicPlayer;  // music/music_player.h

// Ends the music player through the function the music room gave when it made it: only that
// room knows the player whole, and the game below it never calls up into it.
struct MusicPlayerEnd {
  void (*end)(MusicPlayer*) = nullptr;
  void operator()(MusicPlayer* player) const { end(player); }
};
using MusicPlayerHandle = std::unique_ptr<MusicPlayer, MusicPlayerEnd>;

struct Game : Machine {
  // A game given no folder reads no files.
  explicit Game(Host& h) : Game(h, DataFolder()) {}
  Game(Host& h, DataFolder folder) : Machine(h, *this, std::move(folder)) {}
  // The host must stop pulling the music before the player goes.
  ~Game() {
    if (music) host.AttachAudio(nullptr);
  }

  Random rng;
  std::string lastPanelLabel;  // what ShowPanelLabel printed last, printed again for no control
  // The music player while it is on: the host's audio source. Only the music room makes it.
  MusicPlayerHandle music;
  // The SoundFont the music plays General MIDI through; empty for the FM chip, the game's own.
  std::string soundFont;
};

}  // namespace tw
