// libadplug's own, unmodified copy of the Nuked OPL3 emulator, the measure of the game's chip:
// as the game drove it before (CNemuopl, each write queued two chip samples after the one
// before, never settled) and written without its queue and settled, as the game's chip is.
#pragma once

#include <adplug/nemuopl.h>

#include <cstdint>
#include <span>

#include "music/opl_chip.h"

extern "C" {
#include <adplug/nukedopl.h>
}

namespace tw::test {

class QueuedLibraryChip final : public OplChip {
 public:
  explicit QueuedLibraryChip(int sampleRate) : chip_(sampleRate) { chip_.init(); }
  void Write(uint16_t reg, uint8_t value) override {
    chip_.setchip(reg >> 8);
    chip_.write(reg & 0xFF, value);
  }
  void Generate(std::span<int16_t> frames) override {
    chip_.update(frames.data(), static_cast<int>(frames.size() / 2));
  }

 private:
  CNemuopl chip_;
};

class LibraryChip final : public OplChip {
 public:
  explicit LibraryChip(int sampleRate)
      : settleFrames_(kFastestReleaseSamples * sampleRate / kOplChipRate + 2) {
    OPL3_Reset(&chip_, static_cast<Bit32u>(sampleRate));
  }
  void Write(uint16_t reg, uint8_t value) override { OPL3_WriteReg(&chip_, reg, value); }
  void Generate(std::span<int16_t> frames) override {
    for (size_t at = 0; at + 1 < frames.size(); at += 2)
      OPL3_GenerateResampled(&chip_, frames.data() + at);
  }
  void Settle() override {
    Bit16s frame[2];
    for (int i = 0; i < settleFrames_; ++i) OPL3_GenerateResampled(&chip_, frame);
  }

 private:
  int settleFrames_;
  opl3_chip chip_{};
};

}  // namespace tw::test
