// The sequencer playing any song the readers let through (the input as a song file or as bare
// song data) for half a second of sound, on a chip that only counts its register writes:
// a song that then hangs, loops without end inside a render or grows without bound is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "music/fm_bank.h"
#include "music/fm_device.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_file.h"
#include "song_check.h"

namespace {

class CountingChip final : public tw::OplChip {
 public:
  void Write(uint16_t reg, uint8_t) override {
    tw::fuzz::Require(reg <= 0x1FF, "the driver writes only the chip's registers");
    ++writes;
  }
  void Generate(std::span<int16_t> frames) override {
    std::fill(frames.begin(), frames.end(), int16_t{0});
  }
  uint64_t writes = 0;
};

constexpr size_t kFramesPerRender = 1024;
constexpr uint64_t kFramesPlayed = tw::kMusicSampleRate / 2;

std::optional<tw::Song> SongOf(std::span<const uint8_t> bytes) {
  if (std::optional<tw::Song> song = tw::ReadSong(bytes)) return song;
  const std::optional<std::vector<uint8_t>> data = tw::SongFileData(bytes);
  if (!data) return std::nullopt;
  return tw::ReadSong(*data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw;
  std::optional<Song> song = SongOf(std::span<const uint8_t>(data, size));
  fuzz::CheckSong(song);
  if (!song) return 0;
  CountingChip chip;
  FmDevice device(chip, GeneralMidiBank());
  Sequencer sequencer(device);
  // Once through, twice, or round and round until stopped, as the game plays its tunes.
  const int repeat = static_cast<int>(size % 3);
  if (!sequencer.Play(std::make_shared<const Song>(std::move(*song)), repeat)) return 0;
  std::vector<int16_t> frames(2 * kFramesPerRender);
  for (uint64_t played = 0; played < kFramesPlayed; played += kFramesPerRender) {
    sequencer.Render(frames);
  }
  if (repeat == 0) fuzz::Require(sequencer.Playing(), "a song repeated without end plays on");
  sequencer.Stop();
  fuzz::Require(device.Driver().SoundingVoices() == 0, "Stop silences every voice");
  return 0;
}
