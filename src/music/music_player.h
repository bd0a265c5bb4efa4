// The game's music player and its four operations. The player is the host's audio source: the
// host pulls its samples (from its own audio thread in the window), and the game changes what it
// plays only under the host's audio lock, from the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "host/host.h"
#include "music/midi_device.h"
#include "music/opl_chip.h"
#include "music/sequencer.h"

namespace tw {

struct Game;

class MusicPlayer final : public AudioSource {
 public:
  // The FM chip, the game's own sound.
  MusicPlayer();
  // General MIDI through a SoundFont (music/gm_device.h).
  explicit MusicPlayer(std::unique_ptr<MidiDevice> device);
  void Render(std::span<int16_t> frames) override { sequencer_.Render(frames); }
  void Skip(size_t frames) override { sequencer_.Skip(frames); }
  Sequencer& Sequence() { return sequencer_; }

 private:
  std::unique_ptr<OplChip> chip_;  // for the FM device only
  std::unique_ptr<MidiDevice> device_;
  Sequencer sequencer_;
};

enum class MusicState { Off, Ready, Playing };

// First call (or first after MusicShutdown): makes the player and attaches it to the host's
// sound; later calls only silence every voice. The player plays General MIDI through the
// SoundFont g.soundFont names; without one, or when it does not load (said once on standard
// error, and g.soundFont is forgotten), on the FM chip.
void MusicInit(Game& g);
// Stops any tune and plays the song in `data` (a copy is kept) from its beginning; at its end
// repeat is decreased and the song starts again unless repeat reached 0. Data that is not a
// song the player can play leaves it silent.
void MusicPlay(Game& g, int repeat, std::span<const uint8_t> data);
// Ends playback and silences every note of all sixteen channels.
void MusicStop(Game& g);
// Detaches the player from the host's sound and ends it.
void MusicShutdown(Game& g);

MusicState MusicStateOf(Game& g);

}  // namespace tw
