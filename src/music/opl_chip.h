// The FM chip: register writes in, samples out. The driver only ever writes registers, so a
// test can put a recorder in the chip's place.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace tw {

class OplChip {
 public:
  virtual ~OplChip() = default;
  // Registers 0x000-0x0FF are the first register bank of the OPL3, 0x100-0x1FF the second.
  virtual void Write(uint16_t reg, uint8_t value) = 0;
  // Fills interleaved left, right frames.
  virtual void Generate(std::span<int16_t> frames) = 0;
  // Runs the chip on, unheard and outside the song's time, until voices just keyed off at the
  // fastest release and the quietest level are silent. A chip that makes no sound of its own
  // (a recorder) has nothing to do.
  virtual void Settle() {}
};

// The OPL3's own sample rate: the emulator works at it whatever the output rate.
inline constexpr int kOplChipRate = 49716;
// The chip samples a voice at the fastest release takes from full level to silence: its
// envelope's 512 steps at 4 a sample, and one to turn it off.
inline constexpr int kFastestReleaseSamples = 512 / 4 + 1;

// The emulated OPL3 at the given output rate.
std::unique_ptr<OplChip> MakeEmulatedChip(int sampleRate);

}  // namespace tw
