// The General MIDI bank of FM instruments, built from content/fmbank.txt: an instrument for each
// of the 128 programs and the FM drums of channel 10.
#pragma once

#include <array>
#include <cstdint>

#include "music/song.h"

namespace tw {

// The chip's own rhythm sounds, in the order of its rhythm register's bits after the bass drum.
// The snare and the hi-hat are made of the chip's noise, the cymbal of its operators' phases
// mixed; a drum given one sounds on it instead of taking a voice of its own.
enum class RhythmSound : uint8_t { None, Snare, TomTom, Cymbal, HiHat };

struct FmDrum {
  FmInstrument instrument;  // a rhythm sound plays the carrier's settings
  uint8_t pitch = 0;        // the note the drum always sounds at
  bool present = false;
  RhythmSound rhythm = RhythmSound::None;
};

struct FmBank {
  std::array<FmInstrument, 128> programs{};  // index 0 is General MIDI program 1
  std::array<FmDrum, 128> drums{};           // by percussion note number
};

const FmBank& GeneralMidiBank();

}  // namespace tw
