// The General MIDI bank of FM instruments, built from content/fmbank.txt: an instrument for each
// of the 128 programs and the FM drums of channel 10.
#pragma once

#include <array>
#include <cstdint>

#include "music/song.h"

namespace tw {

struct FmDrum {
  FmInstrument instrument;
  uint8_t pitch = 0;  // the note the drum always sounds at
  bool present = false;
};

struct FmBank {
  std::array<FmInstrument, 128> programs{};  // index 0 is General MIDI program 1
  std::array<FmDrum, 128> drums{};           // by percussion note number
};

const FmBank& GeneralMidiBank();

}  // namespace tw
