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
};

// The emulated OPL3 at the given output rate.
std::unique_ptr<OplChip> MakeEmulatedChip(int sampleRate);

}  // namespace tw
