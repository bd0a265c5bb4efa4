// The FM driver and its chip as the sequencer's device.
#pragma once

#include "music/fm_driver.h"
#include "music/midi_device.h"
#include "music/opl_chip.h"

namespace tw {

class FmDevice final : public MidiDevice {
 public:
  // The chip and bank must outlive the device.
  FmDevice(OplChip& chip, const FmBank& bank) : chip_(chip), driver_(chip, bank) {}

  void Reset(SongFormat format, std::span<const FmInstrument> songInstruments) override {
    driver_.Reset(format, songInstruments);
  }
  void Message(uint8_t status, uint8_t data1, uint8_t data2) override {
    driver_.Message(status, data1, data2);
  }
  void ReleaseAll() override { driver_.ReleaseAll(); }
  void NewRound() override { driver_.NewRound(); }
  void Silence() override { driver_.Silence(); }
  void Generate(std::span<int16_t> frames) override { chip_.Generate(frames); }

  FmDriver& Driver() { return driver_; }

 private:
  OplChip& chip_;
  FmDriver driver_;
};

}  // namespace tw
