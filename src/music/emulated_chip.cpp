// The Nuked OPL3 emulator (third_party/nuked-opl3): only its chip, written without its queue, so
// that a register write takes effect at the sample the sequencer makes it at.
#include <nuked-opl3/nukedopl.h>

#include "music/opl_chip.h"

namespace tw {
namespace {

class EmulatedChip final : public OplChip {
 public:
  explicit EmulatedChip(int sampleRate)
      : settleFrames_(kFastestReleaseSamples * sampleRate / kOplChipRate + 2) {
    nuked::OPL3_Reset(&chip_, static_cast<uint32_t>(sampleRate));
  }
  void Write(uint16_t reg, uint8_t value) override { nuked::OPL3_WriteReg(&chip_, reg, value); }
  void Generate(std::span<int16_t> frames) override {
    for (size_t at = 0; at + 1 < frames.size(); at += 2)
      nuked::OPL3_GenerateResampled(&chip_, frames.data() + at);
  }
  void Settle() override {
    int16_t frame[2];
    for (int i = 0; i < settleFrames_; ++i) nuked::OPL3_GenerateResampled(&chip_, frame);
  }

 private:
  int settleFrames_;  // output frames that hold kFastestReleaseSamples of the chip's
  nuked::opl3_chip chip_{};
};

}  // namespace

std::unique_ptr<OplChip> MakeEmulatedChip(int sampleRate) {
  return std::make_unique<EmulatedChip>(sampleRate);
}

}  // namespace tw
