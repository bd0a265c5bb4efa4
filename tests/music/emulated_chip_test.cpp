// The game's OPL3 emulator against libadplug's unmodified copy of it: given the same register
// writes at the same samples, every sample out is the same. The writes come from the three
// tunes as the player plays them (and starts them again), and from streams of writes at random that
// reach what the player does not (four-operator voices, the rhythm, every waveform and feedback,
// deep tremolo and vibrato, OPL2 mode, voices left to fall silent and struck again).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "case_names.h"
#include "host/host_test_files.h"
#include "music/fm_bank.h"
#include "music/library_chip.h"
#include "music/opl_chip.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_bytes.h"
#include "music/song_file.h"

namespace tw {
namespace {

using namespace tw::test;

// Both chips given every write; Generate renders both and keeps the first frame they differ at.
class ComparedChip final : public OplChip {
 public:
  void Write(uint16_t reg, uint8_t value) override {
    game_->Write(reg, value);
    library_.Write(reg, value);
  }
  void Generate(std::span<int16_t> frames) override {
    std::vector<int16_t> theirs(frames.size());
    game_->Generate(frames);
    library_.Generate(theirs);
    for (size_t i = 0; i < frames.size() && !firstDifference; ++i) {
      if (frames[i] != theirs[i]) firstDifference = (rendered + i / 2);
      heard = heard || frames[i] != 0;
    }
    rendered += frames.size() / 2;
  }
  void Settle() override {
    game_->Settle();
    library_.Settle();
  }

  std::optional<uint64_t> firstDifference;
  uint64_t rendered = 0;
  bool heard = false;

 private:
  std::unique_ptr<OplChip> game_ = MakeEmulatedChip(kMusicSampleRate);
  LibraryChip library_{kMusicSampleRate};
};

struct TuneCase : Case<TuneCase> {};  // the tune's file

class EmulatedChipTuneTest : public ::testing::TestWithParam<TuneCase> {};

TEST_P(EmulatedChipTuneTest, EverySampleOfTheTunesFirstSecondsIsTheLibrarys) {
  const std::string file = ReadFile(std::filesystem::path(TW_DATA_DIR) / GetParam().what);
  const std::optional<std::vector<uint8_t>> data =
      SongFileData(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
  ASSERT_TRUE(data.has_value());
  std::optional<Song> song = ReadSong(*data);
  ASSERT_TRUE(song.has_value());
  ComparedChip chip;
  Sequencer sequencer(chip, GeneralMidiBank());
  const auto tune = std::make_shared<const Song>(std::move(*song));
  ASSERT_TRUE(sequencer.Play(tune, 0));
  std::vector<int16_t> frames(2 * 1024);
  while (chip.rendered < 8 * kMusicSampleRate && !chip.firstDifference) sequencer.Render(frames);
  // Started again, as the game does when a scene comes back: the voices silenced and settled.
  ASSERT_TRUE(sequencer.Play(tune, 0));
  while (chip.rendered < 12 * kMusicSampleRate && !chip.firstDifference) sequencer.Render(frames);
  EXPECT_TRUE(chip.heard);
  EXPECT_FALSE(chip.firstDifference.has_value()) << "frame " << *chip.firstDifference;
}

INSTANTIATE_TEST_SUITE_P(Tunes, EmulatedChipTuneTest,
                         ::testing::Values(TuneCase{"subsong.sng"}, TuneCase{"seasong.sng"},
                                           TuneCase{"iraq.sng"}),
                         CaseNames{});

// Writes at random to every register the chip has, in bursts a few samples apart; between
// bursts, now and then every key is let go long enough for the voices to fall silent.
void PlayRandomWrites(ComparedChip& chip, uint32_t seed, bool opl2) {
  std::mt19937 random(seed);
  auto pick = [&](uint32_t below) { return static_cast<uint32_t>(random() % below); };
  if (!opl2) chip.Write(0x105, 0x01);
  std::vector<int16_t> frames;
  for (int burst = 0; burst < 400 && !chip.firstDifference; ++burst) {
    if (burst % 50 == 49) {
      for (int bank : {0x000, 0x100})
        for (int v = 0; v < 9; ++v) chip.Write(static_cast<uint16_t>(bank + 0xB0 + v), 0);
      chip.Write(0xBD, 0);
      frames.assign(2 * 20000, 0);
      chip.Generate(frames);
      continue;
    }
    for (uint32_t n = 1 + pick(12); n > 0; --n) {
      constexpr uint16_t kBases[] = {0x20, 0x40, 0x60, 0x80, 0xE0, 0xA0, 0xB0, 0xC0, 0xBD, 0x04};
      const uint16_t base = kBases[pick(10)];
      uint16_t reg = base;
      if (base >= 0x20 && base <= 0xE0 && base != 0xA0 && base != 0xB0 && base != 0xC0)
        reg = static_cast<uint16_t>(base + pick(0x16));
      else if (base == 0xA0 || base == 0xB0 || base == 0xC0)
        reg = static_cast<uint16_t>(base + pick(9));
      if (base != 0xBD && (base != 0x04 || !opl2) && pick(2) == 1)
        reg = static_cast<uint16_t>(reg | 0x100);
      if (base == 0x04 && !(reg & 0x100)) reg = 0x08;  // the first bank's 0x04 is the timers'
      chip.Write(reg, static_cast<uint8_t>(pick(256)));
    }
    frames.assign(2 * (1 + pick(900)), 0);
    chip.Generate(frames);
  }
}

struct RandomCase : Case<RandomCase> {
  uint32_t seed;
  bool opl2;
};

class EmulatedChipRandomTest : public ::testing::TestWithParam<RandomCase> {};

TEST_P(EmulatedChipRandomTest, EverySampleIsTheLibrarys) {
  ComparedChip chip;
  PlayRandomWrites(chip, GetParam().seed, GetParam().opl2);
  EXPECT_TRUE(chip.heard);
  EXPECT_FALSE(chip.firstDifference.has_value()) << "frame " << *chip.firstDifference;
}

INSTANTIATE_TEST_SUITE_P(Writes, EmulatedChipRandomTest,
                         ::testing::Values(RandomCase{"OPL3 seed 1", 1, false},
                                           RandomCase{"OPL3 seed 2", 2, false},
                                           RandomCase{"OPL3 seed 3", 3, false},
                                           RandomCase{"OPL2 seed 4", 4, true}),
                         CaseNames{});

}  // namespace
}  // namespace tw
