// The music's cost against real time: one second of sound from the emulated OPL3 alone, from
// the whole player (sequencer, FM driver and chip) playing a busy song, and the game's three
// tunes played side by side through the game's chip and through libadplug's unmodified
// emulator as the game drove it before (CNemuopl, its writes queued). "realtime" is how many
// seconds of sound one second of a core makes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "music/fm_bank.h"
#include "music/fm_device.h"
#include "music/library_chip.h"
#include "music/opl_chip.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_file.h"

namespace tw {
namespace {

constexpr uint32_t kDivision = 96;

void Put(std::vector<uint8_t>& t, uint32_t delta, std::initializer_list<uint8_t> bytes) {
  std::vector<uint8_t> number = {static_cast<uint8_t>(delta & 0x7F)};
  while (delta >>= 7) number.insert(number.begin(), static_cast<uint8_t>((delta & 0x7F) | 0x80));
  t.insert(t.end(), number.begin(), number.end());
  t.insert(t.end(), bytes);
}

// Two bars at 140 beats a minute, round and round: a chord of four held notes, a bass and a
// melody in eighths, drums on every eighth: twelve voices or more sound at once.
std::shared_ptr<const Song> BusySong() {
  std::vector<uint8_t> t;
  Put(t, 0, {0xFF, 0x51, 0x03, 0x06, 0x8A, 0x1B});
  Put(t, 0, {0xC0, 48});
  Put(t, 0, {0xC1, 33});
  Put(t, 0, {0xC2, 80});
  constexpr uint8_t kChord[] = {57, 60, 64, 67};  // MIDI keys: A minor seventh
  for (uint8_t key : kChord) Put(t, 0, {0x90, key, 80});
  for (int eighth = 0; eighth < 16; ++eighth) {
    const auto bass = static_cast<uint8_t>(33 + (eighth % 4) * 2);
    const auto tune = static_cast<uint8_t>(69 + (eighth * 5) % 12);
    Put(t, 0, {0x91, bass, 100});
    Put(t, 0, {0x92, tune, 100});
    Put(t, 0, {0x99, static_cast<uint8_t>(eighth % 2 ? 38 : 36), 110});
    Put(t, 0, {0x99, 42, 90});
    Put(t, kDivision / 2, {0x81, bass, 0});
    Put(t, 0, {0x82, tune, 0});
  }
  for (uint8_t key : kChord) Put(t, 0, {0x80, key, 0});
  Put(t, 0, {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, kDivision};
  const auto length = static_cast<uint32_t>(t.size());
  midi.insert(midi.end(), {'M', 'T', 'r', 'k', static_cast<uint8_t>(length >> 24),
                           static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length)});
  midi.insert(midi.end(), t.begin(), t.end());
  std::optional<Song> song = ReadSong(midi);
  return song ? std::make_shared<const Song>(std::move(*song)) : nullptr;
}

void ReportRealTime(benchmark::State& state) {
  state.counters["realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EmulatedChipOneSecond(benchmark::State& state) {
  std::unique_ptr<OplChip> chip = MakeEmulatedChip(kMusicSampleRate);
  FmDevice device(*chip, GeneralMidiBank());
  device.Reset(SongFormat::StandardMidi, {});
  // Twelve notes held, so every voice the song would use is working.
  for (uint8_t key = 48; key < 60; ++key) device.Message(0x90, key, 100);
  std::vector<int16_t> frames(2 * kMusicSampleRate);
  for (auto _ : state) {
    chip->Generate(frames);
    benchmark::DoNotOptimize(frames.data());
  }
  ReportRealTime(state);
}
BENCHMARK(BM_EmulatedChipOneSecond)->Unit(benchmark::kMillisecond);

// One second of sound, as the window's audio thread asks for it: 1024 frames at a time.
void RenderOneSecond(Sequencer& sequencer, std::vector<int16_t>& frames) {
  for (int block = 0; block < kMusicSampleRate / 1024; ++block) sequencer.Render(frames);
  sequencer.Render(std::span(frames).first(2 * (kMusicSampleRate % 1024)));
  benchmark::DoNotOptimize(frames.data());
}

void BM_PlayerOneSecondOfABusySong(benchmark::State& state) {
  std::unique_ptr<OplChip> chip = MakeEmulatedChip(kMusicSampleRate);
  Sequencer sequencer(*chip, GeneralMidiBank());
  if (!sequencer.Play(BusySong(), -1)) state.SkipWithError("the song did not read");
  std::vector<int16_t> frames(2 * 1024);
  for (auto _ : state) RenderOneSecond(sequencer, frames);
  ReportRealTime(state);
}
BENCHMARK(BM_PlayerOneSecondOfABusySong)->Unit(benchmark::kMillisecond);

std::shared_ptr<const Song> BuiltTune(const std::string& name) {
  std::ifstream in(std::string(TW_DATA_DIR) + "/" + name, std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  std::optional<std::vector<uint8_t>> data = SongFileData(file);
  std::optional<Song> song = data ? ReadSong(*data) : std::nullopt;
  return song ? std::make_shared<const Song>(std::move(*song)) : nullptr;
}

enum class Chip { Library, Game };

// One second of the tune each iteration, on from where the last ended, round after round.
void BM_Tune(benchmark::State& state, const char* name, Chip which) {
  std::unique_ptr<OplChip> chip = which == Chip::Game
                                      ? MakeEmulatedChip(kMusicSampleRate)
                                      : std::make_unique<test::QueuedLibraryChip>(kMusicSampleRate);
  Sequencer sequencer(*chip, GeneralMidiBank());
  if (!sequencer.Play(BuiltTune(name), 0)) state.SkipWithError("the tune did not read");
  std::vector<int16_t> frames(2 * 1024);
  for (auto _ : state) RenderOneSecond(sequencer, frames);
  ReportRealTime(state);
}
BENCHMARK_CAPTURE(BM_Tune, subsong_library, "subsong.sng", Chip::Library)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tune, subsong_game, "subsong.sng", Chip::Game)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tune, seasong_library, "seasong.sng", Chip::Library)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tune, seasong_game, "seasong.sng", Chip::Game)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tune, iraq_library, "iraq.sng", Chip::Library)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tune, iraq_game, "iraq.sng", Chip::Game)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
