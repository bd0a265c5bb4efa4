// The player against the MIDI standard, each behaviour on a few bytes of song made here, played
// through the sequencer, the FM driver and the emulated chip, and measured in the sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "case_names.h"
#include "music/fm_bank.h"
#include "music/sound_measure.h"

namespace tw {
namespace {

using namespace tw::test;

uint8_t Low7(int value) {
  return static_cast<uint8_t>(value & 0x7F);
}
std::vector<uint8_t> Bend(int value) {
  return {0xE0, Low7(value), Low7(value >> 7)};
}
std::vector<uint8_t> Control(uint8_t number, uint8_t value) {
  return {0xB0, number, value};
}
// Registered parameter `high`/`low` selected, then data entry `coarse` (and `fine` when >= 0).
std::vector<Timed> Parameter(uint32_t at, uint8_t high, uint8_t low, uint8_t coarse,
                             int fine = -1) {
  std::vector<Timed> out = {
      {at, Control(101, high)}, {at, Control(100, low)}, {at, Control(6, coarse)}};
  if (fine >= 0) out.push_back({at, Control(38, Low7(fine))});
  return out;
}
void Append(std::vector<Timed>& to, const std::vector<Timed>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// --- Each round of a looping song starts as the first did ---

// A probe note (A, 0-0.2 s) begins each 0.6 s round; from 0.3 s on the case leaves something
// behind at the end. Round 3's probe must sound as round 1's, and the gap after it stay silent.
struct LoopCase : Case<LoopCase> {
  std::vector<Timed> leftBehind;
  bool probeBends = false;  // the probe bends half up, so the bend range shows
};

class LoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopTest, EveryRoundStartsAsTheFirstDid) {
  constexpr double kRound = 0.6;
  std::vector<Timed> events;
  if (GetParam().probeBends) events.push_back({0, Bend(8192 + 4096)});
  Add(events, Note{0, 40});
  Append(events, GetParam().leftBehind);
  const Sound sound =
      Render(Midi({Track(events, 120)}, kFiveMsTicks), SineBank(), 3 * kRound + 0.1);

  struct Heard {
    double left, right, hz, gap;
  };
  auto round = [&](int n) {
    const double at = n * kRound;
    return Heard{LevelDb(sound, at + 0.05, at + 0.18, Side::Left),
                 LevelDb(sound, at + 0.05, at + 0.18, Side::Right),
                 PitchHz(sound, at + 0.05, at + 0.18), LevelDb(sound, at + 0.23, at + 0.29)};
  };
  const Heard first = round(0), third = round(2);
  EXPECT_GT(first.left, -30);
  EXPECT_NEAR(third.left, first.left, 1.0);
  EXPECT_NEAR(third.right, first.right, 1.0);
  EXPECT_NEAR(Cents(third.hz, first.hz), 0, 2);
  EXPECT_LT(first.gap, first.left - 50);
  EXPECT_LT(third.gap, first.left - 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopTest,
    ::testing::Values(LoopCase{{"a note still sounding at the end"}, {{60, {0x90, 72, 100}}}},
                      LoopCase{
                          {"a note held by a pedal left down"},
                          {{60, Control(64, 127)}, {60, {0x90, 69, 100}}, {70, {0x80, 69, 0}}}},
                      LoopCase{{"another program"}, {{60, {0xC0, 1}}}},
                      LoopCase{{"the volume turned down"}, {{60, Control(7, 40)}}},
                      LoopCase{{"the expression turned down"}, {{60, Control(11, 40)}}},
                      LoopCase{{"panned hard left"}, {{60, Control(10, 0)}}},
                      LoopCase{{"bent up"}, {{60, Bend(16383)}}},
                      LoopCase{{"a wider bend range"}, Parameter(60, 0, 0, 12), true}),
    CaseNames{});

// --- Loudness follows General MIDI's curve down to silence ---

constexpr double kSilent = -999;  // expected: nothing at all

struct LoudnessCase : Case<LoudnessCase> {
  uint8_t velocity, volume, expression;
  double db;            // against velocity, volume and expression all 127, or kSilent
  int thenVolume = -1;  // the volume set at 0.1 s while the note sounds, when >= 0
  double thenDb = 0;
};

class LoudnessTest : public ::testing::TestWithParam<LoudnessCase> {};

Sound LoudnessProbe(uint8_t velocity, uint8_t volume, uint8_t expression, int thenVolume) {
  std::vector<Timed> events = {{0, Control(7, volume)}, {0, Control(11, expression)}};
  Add(events, Note{0, 40, 69, velocity});
  if (thenVolume >= 0) events.push_back({20, Control(7, Low7(thenVolume))});
  return Render(Midi({Track(events, 60)}, kFiveMsTicks), SineBank(), 0.3);
}

TEST_P(LoudnessTest, IsGeneralMidisCurveToSilence) {
  const LoudnessCase& c = GetParam();
  const double full = LevelDb(LoudnessProbe(127, 127, 127, -1), 0.03, 0.09);
  const Sound sound = LoudnessProbe(c.velocity, c.volume, c.expression, c.thenVolume);
  auto expect = [&](double from, double to, double db) {
    const double level = LevelDb(sound, from, to);
    if (db == kSilent) {
      EXPECT_EQ(level, kSilenceDb) << from << " s";
    } else {
      EXPECT_NEAR(level - full, db, 1.0) << from << " s";
    }
  };
  expect(0.03, 0.09, c.db);
  if (c.thenVolume >= 0) expect(0.12, 0.19, c.thenDb);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoudnessTest,
    ::testing::Values(
        LoudnessCase{{"all full"}, 127, 127, 127, 0},
        LoudnessCase{{"volume half"}, 127, 64, 127, -11.9},
        LoudnessCase{{"expression half"}, 127, 127, 64, -11.9},
        LoudnessCase{{"velocity 20"}, 20, 127, 127, -32.1},
        LoudnessCase{{"velocity 9, the softest the chip reaches"}, 9, 127, 127, -46.2},
        LoudnessCase{{"velocity 1"}, 1, 127, 127, kSilent},
        LoudnessCase{{"volume 0"}, 127, 0, 127, kSilent},
        LoudnessCase{{"expression 0"}, 127, 127, 0, kSilent},
        LoudnessCase{{"the three together past the chip's range"}, 40, 40, 40, kSilent},
        LoudnessCase{{"volume down to 0 under a sounding note"}, 127, 127, 127, 0, 0, kSilent},
        LoudnessCase{{"volume up from 0 under a sounding note"}, 127, 0, 127, kSilent, 127, 0}),
    CaseNames{});

// --- The bend range is registered parameter 0 ---

struct BendRangeCase : Case<BendRangeCase> {
  std::vector<Timed> before;  // at tick 0, before the bend and the note
  int bend;
  double semitones;
};

class BendRangeTest : public ::testing::TestWithParam<BendRangeCase> {};

TEST_P(BendRangeTest, BendsByTheRegisteredRange) {
  std::vector<Timed> events = GetParam().before;
  events.push_back({0, Bend(GetParam().bend)});
  Add(events, Note{0, 40});
  const Sound sound = Render(Midi({Track(events, 60)}, kFiveMsTicks), SineBank(), 0.3);
  // The chip's frequency steps are up to 1.7 cents apart.
  EXPECT_NEAR(Cents(PitchHz(sound, 0.05, 0.18), 440.0), 100 * GetParam().semitones, 2.0);
}

constexpr double kFullUp = 8191.0 / 8192;

INSTANTIATE_TEST_SUITE_P(
    Cases, BendRangeTest,
    ::testing::Values(
        BendRangeCase{{"two semitones unless set"}, {}, 16383, 2 * kFullUp},
        BendRangeCase{{"an octave"}, Parameter(0, 0, 0, 12), 16383, 12 * kFullUp},
        BendRangeCase{{"an octave and 50 cents down"}, Parameter(0, 0, 0, 12, 50), 0, -12.5},
        BendRangeCase{{"the fine part alone"}, Parameter(0, 0, 0, 2, 50), 0, -2.5},
        BendRangeCase{{"half of seven semitones"}, Parameter(0, 0, 0, 7), 8192 + 4096, 3.5},
        BendRangeCase{{"the low byte chosen first"},
                      {{0, Control(100, 0)}, {0, Control(101, 0)}, {0, Control(6, 5)}},
                      0,
                      -5},
        BendRangeCase{{"data entry after the null parameter"},
                      {{0, Control(101, 0)},
                       {0, Control(100, 0)},
                       {0, Control(101, 127)},
                       {0, Control(100, 127)},
                       {0, Control(6, 12)}},
                      16383,
                      2 * kFullUp},
        BendRangeCase{{"data entry for a non-registered parameter"},
                      {{0, Control(99, 0)}, {0, Control(98, 0)}, {0, Control(6, 12)}},
                      16383,
                      2 * kFullUp},
        BendRangeCase{{"data entry for another registered parameter"},
                      Parameter(0, 0, 1, 12),
                      16383,
                      2 * kFullUp},
        BendRangeCase{
            {"data entry after reset all controllers"},
            {{0, Control(101, 0)}, {0, Control(100, 0)}, {0, Control(121, 0)}, {0, Control(6, 12)}},
            16383,
            2 * kFullUp}),
    CaseNames{});

// --- Voice stealing keeps what is heard most ---

// Eighteen sines fill the chip's voices, keys 36, 39 ... 87 a minor third apart, one every 5 ms
// in the order the case gives; at 0.5 s a nineteenth note (key 90) must take a voice. Each tone
// is measured before (0.1-0.5 s) and after (0.65-0.95 s).
enum class Fate { Kept, Gone, Joined };

struct StealCase : Case<StealCase> {
  std::vector<Timed> events;
  std::vector<std::pair<uint8_t, Fate>> fates;
};

constexpr uint8_t kLowestKey = 36;
constexpr uint8_t kNewKey = 90;

std::vector<Timed> Fill(std::vector<int> order, uint8_t quietKey = 0) {
  std::vector<Timed> out = {{0, Control(7, 60)}};
  for (size_t i = 0; i < order.size(); ++i) {
    const uint8_t key = Low7(kLowestKey + 3 * order[i]);
    out.push_back({static_cast<uint32_t>(i), {0x90, key, Low7(key == quietKey ? 64 : 100)}});
  }
  out.push_back({100, {0x90, kNewKey, 100}});
  return out;
}
std::vector<int> InOrder() {
  std::vector<int> order;
  for (int i = 0; i < kFmVoices; ++i) order.push_back(i);
  return order;
}

class StealTest : public ::testing::TestWithParam<StealCase> {};

TEST_P(StealTest, TakesTheVoiceLeastMissed) {
  const Sound sound = Render(Midi({Track(GetParam().events, 200)}, kFiveMsTicks), SineBank(), 1.0);
  for (const auto& [key, fate] : GetParam().fates) {
    const double before = ToneDb(sound, 0.1, 0.5, KeyHz(key));
    const double after = ToneDb(sound, 0.65, 0.95, KeyHz(key));
    SCOPED_TRACE(testing::Message()
                 << "key " << int{key} << ": " << before << " dB, then " << after << " dB");
    switch (fate) {
      case Fate::Kept:
        EXPECT_GT(before, -50);
        EXPECT_NEAR(after, before, 1.0);
        break;
      case Fate::Gone:  // down into what the other tones leave in its band
        EXPECT_LT(after, before - 15);
        break;
      case Fate::Joined:
        EXPECT_GT(after, before + 15);
        break;
    }
  }
}

StealCase ReleasedFirst() {
  std::vector<Timed> events = Fill(InOrder());
  events.push_back({50, {0x80, 51, 0}});  // key 51, the sixth, released
  return StealCase{
      {"a released voice before any sounding note"},
      events,
      {{36, Fate::Kept}, {39, Fate::Kept}, {54, Fate::Kept}, {87, Fate::Kept}, {90, Fate::Joined}}};
}

StealCase QuietestNotOldest() {
  std::vector<int> order = InOrder();
  std::rotate(order.begin(), order.begin() + 1, order.end());  // key 36 struck last
  return StealCase{{"the quietest note, not the oldest"},
                   Fill(order, 57),
                   {{39, Fate::Kept}, {57, Fate::Gone}, {36, Fate::Kept}, {90, Fate::Joined}}};
}

StealCase LowestKept() {
  return StealCase{{"the lowest note kept though the oldest and quietest"},
                   Fill(InOrder(), kLowestKey),
                   {{36, Fate::Kept}, {39, Fate::Gone}, {42, Fate::Kept}, {90, Fate::Joined}}};
}

// A drum below the bass is no bass: the oldest, it gives way, and key 36 stays.
StealCase ADrumIsNoBass() {
  std::vector<Timed> events = Fill(InOrder());
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](const Timed& e) { return e.message[0] == 0x90 && e.at == 17; }),
               events.end());  // key 87 makes way
  for (Timed& e : events)
    if (e.message[0] == 0x90 && e.at < 17) ++e.at;
  events.push_back({0, {0xB9, 7, 60}});
  events.push_back({0, {0x99, 35, 100}});
  return StealCase{{"the lowest note kept, not a drum below it"},
                   events,
                   {{36, Fate::Kept}, {30, Fate::Gone}, {39, Fate::Kept}, {90, Fate::Joined}}};
}

// Under the pedal, key 60 struck twenty times keeps one voice: as loud as after its first strike.
StealCase RestruckUnderThePedal() {
  std::vector<Timed> events = {{0, Control(7, 60)}, {0, Control(64, 127)}};
  for (uint32_t t = 0; t < 2; ++t) events.push_back({t * 100, {0x90, 60, 100}});
  for (uint32_t t = 101; t < 120; ++t) {
    events.push_back({t, {0x80, 60, 0}});
    events.push_back({t, {0x90, 60, 100}});
  }
  events.push_back({120, {0x90, 64, 100}});
  return StealCase{{"a key struck again under the pedal keeps its voice"},
                   events,
                   {{60, Fate::Kept}, {64, Fate::Joined}}};
}

INSTANTIATE_TEST_SUITE_P(Cases, StealTest,
                         ::testing::Values(ReleasedFirst(), QuietestNotOldest(), LowestKept(),
                                           ADrumIsNoBass(), RestruckUnderThePedal()),
                         CaseNames{});

// --- Every General MIDI drum sounds, and the noisy ones are noise ---

// Each key struck alone on channel 10 (velocity 100, released after 100 ms) through the game's
// bank: it is heard, lasts as long as its kind of drum does (until 30 dB below its peak), and
// a drum of noise is noise over its first 50 ms between 2 and 12 kHz (a drum of a pitch is not
// asked: its quiet top can be as flat).
struct DrumCase : Case<DrumCase> {
  std::vector<uint8_t> keys;
  bool noise;                // the hi-hats, snares, cymbals and shakers
  double shortest, longest;  // seconds
};

class DrumTest : public ::testing::TestWithParam<DrumCase> {};

TEST_P(DrumTest, SoundsLikeItsKindOfDrum) {
  for (uint8_t key : GetParam().keys) {
    std::vector<Timed> events;
    Add(events, Note{0, 20, key, 100, 9});
    const Sound sound = Render(Midi({Track(events, 500)}, kFiveMsTicks), GeneralMidiBank(), 2.5);
    const Envelope e = EnvelopeOf(sound, 30);
    const double flatness = Flatness(sound, 0.005, 0.055, 2000, 12000);
    SCOPED_TRACE(testing::Message() << "key " << int{key} << ": peak " << e.peakDb << " dB, "
                                    << e.fallSeconds << " s, flatness " << flatness);
    EXPECT_GT(e.peakDb, -50);
    EXPECT_GE(e.fallSeconds, GetParam().shortest);
    EXPECT_LE(e.fallSeconds, GetParam().longest);
    if (GetParam().noise) {
      EXPECT_GT(flatness, 0.3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrumTest,
    ::testing::Values(
        DrumCase{{"bass drums"}, {35, 36}, false, 0.1, 0.7},
        DrumCase{{"side stick"}, {37}, false, 0.02, 0.2},
        DrumCase{{"snares and the clap"}, {38, 39, 40}, true, 0.06, 0.4},
        DrumCase{{"closed and pedal hi-hats"}, {42, 44}, true, 0.04, 0.2},
        DrumCase{{"open hi-hat"}, {46}, true, 0.25, 1.5},
        DrumCase{{"toms"}, {41, 43, 45, 47, 48, 50}, false, 0.15, 0.9},
        DrumCase{{"crash and china cymbals"}, {49, 52, 57}, true, 0.8, 2.5},
        DrumCase{{"ride and splash cymbals"}, {51, 55, 59}, true, 0.4, 2.5},
        DrumCase{{"shakers: tambourine, cabasa, maracas"}, {54, 69, 70}, true, 0.04, 0.4},
        DrumCase{{"short guiro"}, {73}, true, 0.04, 0.25},
        DrumCase{{"long guiro and vibraslap"}, {74, 58}, true, 0.2, 1.2},
        DrumCase{{"short whistle and mute cuica"}, {71, 78}, false, 0.04, 0.3},
        DrumCase{{"long whistle and open cuica"}, {72, 79}, false, 0.2, 1.2},
        DrumCase{
            {"ride bell, cowbell, agogos, triangles"}, {53, 56, 67, 68, 80, 81}, false, 0.1, 2.0},
        DrumCase{{"bongos, congas, timbales"}, {60, 61, 62, 63, 64, 65, 66}, false, 0.08, 0.8},
        DrumCase{{"claves and wood blocks"}, {75, 76, 77}, false, 0.01, 0.3}),
    CaseNames{});

// --- Keys above the chip's highest pitch ---

// The chip reaches about 6208 Hz (key 114 and a bit): a key above sounds as many octaves lower
// as it takes, at its own pitch class.
struct HighKeyCase : Case<HighKeyCase> {
  uint8_t key;
  int octavesDown;
};

class HighKeyTest : public ::testing::TestWithParam<HighKeyCase> {};

TEST_P(HighKeyTest, SoundsAtItsPitchClass) {
  std::vector<Timed> events;
  Add(events, Note{0, 40, GetParam().key});
  const Sound sound = Render(Midi({Track(events, 60)}, kFiveMsTicks), SineBank(), 0.3);
  const double expected = KeyHz(GetParam().key) / (1 << GetParam().octavesDown);
  EXPECT_NEAR(Cents(PitchHz(sound, 0.05, 0.18), expected), 0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HighKeyTest,
                         ::testing::Values(HighKeyCase{{"key 100"}, 100, 0},
                                           HighKeyCase{{"key 114, the highest in reach"}, 114, 0},
                                           HighKeyCase{{"key 115"}, 115, 1},
                                           HighKeyCase{{"key 116"}, 116, 1},
                                           HighKeyCase{{"key 121"}, 121, 1},
                                           HighKeyCase{{"key 126"}, 126, 1},
                                           HighKeyCase{{"key 127, two octaves down"}, 127, 2}),
                         CaseNames{});

// --- Format 2 and SMPTE time ---

// Each note's key-on reaches the chip on its sample (the frames rendered before the write), and
// the round lasts the song's length.
struct TimeCase : Case<TimeCase> {
  Bytes song;
  std::vector<uint64_t> onsets;  // samples
  uint64_t loopSamples;
};

class TimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTest, NotesStartOnTheirSample) {
  RecordingChip chip;
  const FmBank bank = SineBank();
  Sequencer sequencer(chip, bank);
  std::optional<Song> song = ReadSong(GetParam().song);
  ASSERT_TRUE(song.has_value());
  ASSERT_TRUE(sequencer.Play(std::make_shared<const Song>(std::move(*song)), 1));
  EXPECT_EQ(sequencer.LoopSamples(), GetParam().loopSamples);
  std::vector<int16_t> frames(2 * 1000);
  for (uint64_t done = 0; done <= GetParam().loopSamples; done += 1000) sequencer.Render(frames);
  std::vector<uint64_t> onsets;
  for (size_t i = 0; i < chip.writes.size(); ++i) {
    const auto [reg, value] = chip.writes[i];
    if ((reg & 0xF0) == 0xB0 && (reg & 0x0F) < 9 && (value & 0x20))
      onsets.push_back(chip.frames[i]);
  }
  EXPECT_EQ(onsets, GetParam().onsets);
}

Bytes Strike(uint32_t delta, uint8_t key) {
  return Cat({Ev(delta, {0x90, key, 100}), Ev(1, {0x80, key, 0})});
}

// SMPTE: frames a second (negated) in the high byte, ticks a frame in the low.
uint16_t Smpte(int frames, int ticksPerFrame) {
  return static_cast<uint16_t>(((256 - frames) << 8) | ticksPerFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTest,
    ::testing::Values(
        // 96 ticks a quarter: pattern 1 at 60 beats a minute lasts 1 s; pattern 2, back at 120,
        // strikes 0.25 s in and lasts 0.5 s; pattern 3 at 240 strikes 0.25 s in, lasts 0.375 s.
        // 29.97 frames a second: a tick is 1001/300000 s.
        TimeCase{
            {"format 2, its patterns one after another, each at its own tempo"},
            Midi({Cat({Tempo(0, 1000000), Strike(0, 60), End(95)}), Cat({Strike(48, 62), End(47)}),
                  Cat({Tempo(0, 250000), Strike(96, 64), End(47)})},
                 96, 2),
            {0, 55125, 77175},
            82687},
        TimeCase{{"SMPTE, 25 frames of 40 ticks, the tempo of no weight"},
                 Midi({Cat({Tempo(0, 1000000), Strike(0, 60), Strike(499, 62), Strike(733, 64),
                            End(266)})},
                      Smpte(25, 40)),
                 {0, 22050, 54419},
                 66194},
        TimeCase{{"SMPTE, 24 frames of 4 ticks"},
                 Midi({Cat({Strike(1, 60), Strike(94, 62), End(95)})}, Smpte(24, 4)),
                 {459, 44100},
                 88200},
        TimeCase{{"SMPTE, 30 frames of 80 ticks"},
                 Midi({Cat({Strike(1000, 60), End(1399)})}, Smpte(30, 80)),
                 {18375},
                 44100},
        TimeCase{{"SMPTE, 29.97 frames of 10 ticks"},
                 Midi({Cat({Strike(100, 60), Strike(2896, 62), End(2)})}, Smpte(29, 10)),
                 {14714, 440999},
                 441441}),
    CaseNames{});

}  // namespace
}  // namespace tw
