// General MIDI through a SoundFont: the sequencer's events played by FluidSynth with the
// SoundFont's instruments, beside the FM chip (which stays the game's own sound).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "music/midi_device.h"

namespace tw {

// Where Debian installs SoundFonts.
inline constexpr const char* kSoundFontFolder = "/usr/share/sounds/sf2";

// The SoundFont to play General MIDI with when none is named: the folder's default-GM.sf2 (the
// system's chosen General MIDI set), else its first .sf2 or .sf3 file by name; nullopt when it
// holds none.
std::optional<std::filesystem::path> FindSoundFont(
    const std::filesystem::path& folder = kSoundFontFolder);

// FluidSynth renders in blocks of 64 frames and starts what it is told at the start of the block
// after next: one block to a whole two late. It runs at twice the output's rate (each output
// frame the mean of two), and is told each message one of its blocks, 32 output frames, early,
// so a note starts from its sample to 0.73 ms after it.
inline constexpr int kGmOversampling = 2;
inline constexpr int kGmBlockFrames = 64;
inline constexpr uint64_t kGmLeadFrames = kGmBlockFrames / kGmOversampling;

class GmDevice final : public MidiDevice {
 public:
  // The synthesizer with the SoundFont at `soundFont`, rendering at `sampleRate`; nullptr, with
  // the reason in `error`, when the file is not a SoundFont FluidSynth can load.
  static std::unique_ptr<GmDevice> Open(const std::filesystem::path& soundFont, int sampleRate,
                                        std::string& error);
  ~GmDevice() override;
  GmDevice(const GmDevice&) = delete;
  GmDevice& operator=(const GmDevice&) = delete;

  void Reset(SongFormat format, std::span<const FmInstrument> songInstruments) override;
  void Message(uint8_t status, uint8_t data1, uint8_t data2) override;
  void ReleaseAll() override;
  void NewRound() override;
  void Silence() override;
  void Generate(std::span<int16_t> frames) override;
  uint64_t Lead() const override { return kGmLeadFrames; }

 private:
  struct Synth;
  explicit GmDevice(std::unique_ptr<Synth> synth);
  void ResetChannels();

  std::unique_ptr<Synth> synth_;
  std::vector<float> rendered_;  // interleaved, at the synthesizer's rate
};

}  // namespace tw
