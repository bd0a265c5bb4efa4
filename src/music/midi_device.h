// What the sequencer plays a song's events on and pulls its sound from: the FM driver on its
// chip (the game's own sound), or a General MIDI synthesizer with a SoundFont's instruments.
#pragma once

#include <cstdint>
#include <span>

#include "music/song.h"

namespace tw {

class MidiDevice {
 public:
  virtual ~MidiDevice() = default;
  // Quiet, and every channel as at power-on, for a song of this format (with a CMF's own
  // instruments, which only the FM chip plays).
  virtual void Reset(SongFormat format, std::span<const FmInstrument> songInstruments) = 0;
  // One channel message, at the sample the next frame generated begins with.
  virtual void Message(uint8_t status, uint8_t data1, uint8_t data2) = 0;
  // Every note released, as its instrument lets it fade.
  virtual void ReleaseAll() = 0;
  // A song's next round: every note released and every channel back as the song found it.
  virtual void NewRound() = 0;
  // Every note ended at once.
  virtual void Silence() = 0;
  // Fills interleaved left, right frames.
  virtual void Generate(std::span<int16_t> frames) = 0;
  // How many frames before its sample a message must come to be heard on it: a device that
  // starts what it is told only a while later is told that much earlier.
  virtual uint64_t Lead() const { return 0; }
};

}  // namespace tw
