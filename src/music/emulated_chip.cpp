// The OPL3 emulator of libadplug: only its chip is used, never its song players.
#include <adplug/nemuopl.h>

#include "music/opl_chip.h"

namespace tw {
namespace {

class EmulatedChip final : public OplChip {
 public:
  explicit EmulatedChip(int sampleRate) : chip_(sampleRate) { chip_.init(); }
  void Write(uint16_t reg, uint8_t value) override {
    chip_.setchip(reg >> 8);
    chip_.write(reg & 0xFF, value);
  }
  void Generate(std::span<int16_t> frames) override {
    // The emulator writes two samples a frame and takes a frame count as int.
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at + 1 < frames.size(); at += 2 * kChunk) {
      const size_t count = std::min(kChunk, (frames.size() - at) / 2);
      chip_.update(frames.data() + at, static_cast<int>(count));
    }
  }

 private:
  CNemuopl chip_;
};

}  // namespace

std::unique_ptr<OplChip> MakeEmulatedChip(int sampleRate) {
  return std::make_unique<EmulatedChip>(sampleRate);
}

}  // namespace tw
