// The General MIDI device: FluidSynth with Debian's small SoundFont, fed by the sequencer. Notes
// start within a millisecond of their sample, sound at their pitch, and the three tunes play
// through it audibly and without clipping; a file that is no SoundFont opens nothing.
#include "music/gm_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "case_names.h"
#include "host/host_test_files.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_file.h"
#include "music/sound_measure.h"

namespace tw {
namespace {

// Installed with libfluidsynth-dev, whose library needs a General MIDI SoundFont.
constexpr const char* kTestSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::unique_ptr<GmDevice> OpenTestDevice() {
  std::string why;
  std::unique_ptr<GmDevice> device = GmDevice::Open(kTestSoundFont, kMusicSampleRate, why);
  EXPECT_TRUE(device) << why << " (tools/install-deps.sh installs " << kTestSoundFont << ")";
  return device;
}

// A song in samples: each event's time is its sample.
Song SongOf(std::vector<SongEvent> events, uint64_t length) {
  Song song;
  song.unitsPerSecond = kMusicSampleRate;
  song.length = length;
  song.events = std::move(events);
  return song;
}

test::Sound RenderOn(MidiDevice& device, Song song, size_t frames) {
  Sequencer sequencer(device);
  sequencer.Play(std::make_shared<const Song>(std::move(song)), 1);
  test::Sound sound;
  sound.frames.resize(2 * frames);
  // In pieces of many sizes, as a host pulls them.
  size_t at = 0;
  for (size_t piece = 1; at < frames; piece = piece * 3 % 1021 + 1) {
    const size_t n = std::min(piece, frames - at);
    sequencer.Render(std::span(sound.frames).subspan(2 * at, 2 * n));
    at += n;
  }
  return sound;
}

size_t FirstSoundingFrame(const test::Sound& sound) {
  const auto it =
      std::find_if(sound.frames.begin(), sound.frames.end(), [](int16_t s) { return s != 0; });
  return static_cast<size_t>(it - sound.frames.begin()) / 2;
}

struct OnsetCase : test::Case<OnsetCase> {
  uint8_t channel;  // 9: the drums
  uint8_t program;
  uint8_t key;
};

// The first frame of the note's sound, the note alone in a fresh device at `sample`.
size_t Onset(const OnsetCase& c, uint64_t sample) {
  std::unique_ptr<GmDevice> device = OpenTestDevice();
  if (!device) return 0;
  const uint8_t on = static_cast<uint8_t>(0x90 | c.channel);
  return FirstSoundingFrame(
      RenderOn(*device,
               SongOf({{0, static_cast<uint8_t>(0xC0 | c.channel), c.program, 0},
                       {sample, on, c.key, 120},
                       {sample + 4410, on, c.key, 0}},
                      sample + 44100),
               static_cast<size_t>(sample) + 4410));
}

class GmOnsetTest : public ::testing::TestWithParam<OnsetCase> {};

// Whatever sample a note falls on within FluidSynth's blocks, it is heard from that sample, never
// before and less than a millisecond after. A note on a multiple of 32 frames starts exactly on
// its sample; what the instrument's sound takes to become a whole step of the output (its own
// soft beginning) is measured there and is the same for every note.
TEST_P(GmOnsetTest, ANoteIsHeardWithinAMillisecondOfItsSample) {
  const OnsetCase& c = GetParam();
  constexpr uint64_t kExact = 64 * 40;
  const size_t own = Onset(c, kExact) - kExact;
  EXPECT_LT(own, 64u) << "the instrument's sound is heard at once";
  for (const uint64_t offset : {1u, 15u, 31u, 32u, 33u, 47u, 63u, 64u, 101u}) {
    const uint64_t sample = kExact + offset;
    const size_t late = Onset(c, sample) - own - static_cast<size_t>(sample);
    EXPECT_LE(late, kMusicSampleRate / 1000)
        << "a note at " << sample << " is heard " << late << " frames late (negative: early)";
  }
}

INSTANTIATE_TEST_SUITE_P(Notes, GmOnsetTest,
                         ::testing::Values(OnsetCase{"piano", 0, 0, 60},
                                           OnsetCase{"snare drum", 9, 0, 38},
                                           OnsetCase{"organ", 3, 19, 72},
                                           OnsetCase{"strings", 5, 48, 55}),
                         test::CaseNames());

struct PitchCase : test::Case<PitchCase> {
  uint8_t key;
  int bend;  // -8192..8191, two semitones either way
  double hz;
};

class GmPitchTest : public ::testing::TestWithParam<PitchCase> {};

// The period of the sound between two times, looked for within a quarter of the one expected:
// the lag of the highest autocorrelation there, placed between samples by the parabola through
// its neighbours: an organ's harmonics make zero crossings miscount.
double PeriodHz(const test::Sound& sound, double from, double to, double expectedHz) {
  const std::vector<double> x = sound.Part(from, to, test::Side::Left);
  const double expected = kMusicSampleRate / expectedHz;
  const auto correlation = [&](size_t lag) {
    double sum = 0;
    for (size_t i = 0; i + lag < x.size(); ++i) sum += x[i] * x[i + lag];
    return sum / static_cast<double>(x.size() - lag);
  };
  size_t best = static_cast<size_t>(expected * 0.8);
  for (size_t lag = best; lag <= static_cast<size_t>(expected * 1.25); ++lag) {
    if (correlation(lag) > correlation(best)) best = lag;
  }
  const double before = correlation(best - 1);
  const double at = correlation(best);
  const double after = correlation(best + 1);
  const double shift = 0.5 * (before - after) / (before - 2 * at + after);
  return kMusicSampleRate / (static_cast<double>(best) + shift);
}

// A drawbar organ's note sounds at the key's pitch, moved by the bend as General MIDI sets it.
TEST_P(GmPitchTest, ANoteSoundsAtItsKeysPitch) {
  const PitchCase& c = GetParam();
  std::unique_ptr<GmDevice> device = OpenTestDevice();
  ASSERT_TRUE(device);
  const int bend = c.bend + 8192;
  const test::Sound sound = RenderOn(
      *device,
      SongOf({{0, 0xC0, 16, 0},
              {0, 0xE0, static_cast<uint8_t>(bend & 0x7F), static_cast<uint8_t>(bend >> 7)},
              {100, 0x90, c.key, 100},
              {88200, 0x90, c.key, 0}},
             132300),
      88200);
  const double hz = PeriodHz(sound, 0.5, 1.0, c.hz);
  EXPECT_NEAR(test::Cents(hz, c.hz), 0, 10) << hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Keys, GmPitchTest,
                         ::testing::Values(PitchCase{"a 440", 69, 0, 440.0},
                                           PitchCase{"middle c", 60, 0, 261.6256},
                                           PitchCase{"a 880", 81, 0, 880.0},
                                           PitchCase{"a bent up a tone", 69, 8191, 493.8833},
                                           PitchCase{"a bent down a tone", 69, -8192, 391.9954}),
                         test::CaseNames());

// Each tune of the game as built, one round through the device: heard, never clipped, and the
// same sound each time it is rendered.
TEST(GmTunesTest, EachTunePlaysThroughTheSoundFontAudiblyWithoutClipping) {
  for (const char* name : {"subsong.sng", "seasong.sng", "iraq.sng"}) {
    const std::string file = test::ReadFile(std::string(TW_DATA_DIR) + "/" + name);
    const std::optional<std::vector<uint8_t>> data =
        SongFileData(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    ASSERT_TRUE(data) << name;
    const std::optional<Song> song = ReadSong(*data);
    ASSERT_TRUE(song) << name;
    const size_t frames =
        static_cast<size_t>(SampleOf(song->length, song->unitsPerSecond, kMusicSampleRate));
    std::unique_ptr<GmDevice> first = OpenTestDevice();
    std::unique_ptr<GmDevice> second = OpenTestDevice();
    ASSERT_TRUE(first && second);
    const test::Sound sound = RenderOn(*first, *song, frames);
    const double seconds = static_cast<double>(frames) / kMusicSampleRate;
    EXPECT_GT(test::LevelDb(sound, 0, seconds), -30.0) << name;
    int16_t peak = 0;
    for (const int16_t s : sound.frames)
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_LT(peak, 32000) << name;
    EXPECT_TRUE(RenderOn(*second, *song, frames).frames == sound.frames) << name;
  }
}

TEST(GmDeviceTest, AFileThatIsNoSoundFontOpensNothingAndSaysWhy) {
  const test::TempDir dir;
  const std::string notSoundFont = dir.Write("fake.sf2", "RIFF\x04\x00\x00\x00sfbk");
  for (const std::string& path :
       {notSoundFont, (dir / "missing.sf2").string(), dir.path().string()}) {
    std::string why;
    EXPECT_EQ(GmDevice::Open(path, kMusicSampleRate, why), nullptr) << path;
    EXPECT_TRUE(why.starts_with(path + " is not a")) << why;
  }
}

TEST(GmDeviceTest, TheSoundFontIsTheFoldersDefaultElseItsFirstByName) {
  const test::TempDir dir;
  EXPECT_FALSE(FindSoundFont(dir.path()).has_value());
  EXPECT_FALSE(FindSoundFont(dir / "no-such-folder").has_value());
  dir.Write("notes.txt", "");
  std::filesystem::create_directories(dir / "a.sf2");  // a folder is no SoundFont
  EXPECT_FALSE(FindSoundFont(dir.path()).has_value());
  dir.Write("zz.sf3", "");
  dir.Write("mm.sf2", "");
  EXPECT_EQ(FindSoundFont(dir.path()), dir / "mm.sf2");
  dir.Write("default-GM.sf2", "");
  EXPECT_EQ(FindSoundFont(dir.path()), dir / "default-GM.sf2");
}

}  // namespace
}  // namespace tw
