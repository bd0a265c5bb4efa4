#include "music/sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "music/fm_bank.h"
#include "music/fm_device.h"
#include "music/song_bytes.h"

namespace tw {
namespace {

using namespace tw::test;

// A song that cannot be read marks the test as failed but does not end it; the caller gets a null
// pointer and goes on.
std::shared_ptr<const Song> Read(const Bytes& data) {
  std::optional<Song> song = ReadSong(data);
  EXPECT_TRUE(song.has_value());
  return song ? std::make_shared<const Song>(std::move(*song)) : nullptr;
}

// The frames rendered before each key-on write reached the chip.
std::vector<uint64_t> KeyOnFrames(const RecordingChip& chip) {
  std::vector<uint64_t> frames;
  for (size_t i = 0; i < chip.writes.size(); ++i) {
    const auto [reg, value] = chip.writes[i];
    // The first mask drops bit 8, so both banks match, and the limit of 9 keeps out 0xBD, the
    // rhythm register. A rewrite with the key-on bit still set would count as another note, so the
    // songs here contain no pitch bends.
    if ((reg & 0xF0) == 0xB0 && (reg & 0x0F) < 9 && (value & 0x20))
      frames.push_back(chip.frames[i]);
  }
  return frames;
}

// The last block is cut to what remains. The block size must not be zero, or the loop would never
// end.
void RenderFrames(Sequencer& sequencer, uint64_t frames, size_t block) {
  std::vector<int16_t> buffer(2 * block);
  while (frames > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(frames, block));
    sequencer.Render(std::span(buffer).first(2 * n));
    frames -= n;
  }
}

// The note lasts 48 ticks, so the next event's delta counts from its release: a delta of 48 puts
// notes 96 ticks apart, the default 96 puts them 144 apart.
Bytes Quarter(uint8_t key, uint32_t delta = 96) {
  return Cat({Ev(delta, {0x90, key, 100}), Ev(48, {0x80, key, 0})});
}

TEST(SequencerTest, NotesSoundWithinAMillisecondOfTheirTimeAcrossATempoChange) {
  // Quarters at 120 beats a minute, then at 50 after the tempo change on the third beat.
  const Bytes track = Cat({Ev(0, {0x90, 60, 100}), Ev(48, {0x80, 60, 0}), Quarter(62, 48),
                           Tempo(48, 1200000), Ev(0, {0x90, 64, 100}), Ev(48, {0x80, 64, 0}),
                           Quarter(65, 48), Quarter(67, 48), End(48)});
  // At 96 ticks a quarter the notes start on ticks 0, 96, 192, 288 and 384. The first two quarters
  // take 0.5 s and the later ones 1.2 s, so the end on tick 480 falls at 1.0 + 3 * 1.2 = 4.6 s.
  const double expected[] = {0.0, 0.5, 1.0, 2.2, 3.4};
  for (size_t block : {size_t{1}, size_t{441}, size_t{1000}, size_t{2048}}) {
    SCOPED_TRACE(block);
    RecordingChip chip;
    Sequencer sequencer(chip, GeneralMidiBank());
    ASSERT_TRUE(sequencer.Play(Read(Midi({track}, 96)), 1));
    RenderFrames(sequencer, 5 * kMusicSampleRate, block);
    const std::vector<uint64_t> frames = KeyOnFrames(chip);
    ASSERT_EQ(frames.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(static_cast<double>(frames[i]) / kMusicSampleRate, expected[i], 0.001) << i;
    EXPECT_EQ(sequencer.LoopSamples(), 202860u);  // 4.6 s
    EXPECT_FALSE(sequencer.Playing());
  }
}

TEST(SequencerTest, ALoopLastsExactlyTheSongsLengthInSamples) {
  // 1/7 of a quarter per note at 137 beats a minute: neither the events nor the end fall on a
  // whole sample.
  const Bytes track = Cat({Ev(1, {0x90, 60, 100}), Ev(2, {0x80, 60, 0}), Tempo(0, 437956),
                           Ev(3, {0x90, 67, 100}), Ev(1, {0x80, 67, 0}), End(5)});
  std::shared_ptr<const Song> song = Read(Midi({track}, 7));
  RecordingChip chip;
  Sequencer sequencer(chip, GeneralMidiBank());
  ASSERT_TRUE(sequencer.Play(song, -1));
  // Three ticks at the default tempo and nine at the new one last 777372 microseconds, about
  // 34282.1 samples. The fraction must not build up from round to round.
  const uint64_t loop = sequencer.LoopSamples();
  EXPECT_EQ(loop, SampleOf(song->length, song->unitsPerSecond, kMusicSampleRate));
  RenderFrames(sequencer, 21 * loop, 1000);
  const std::vector<uint64_t> frames = KeyOnFrames(chip);
  ASSERT_EQ(frames.size(), 2 * 21u);
  for (size_t round = 1; round <= 20; ++round) {
    EXPECT_EQ(frames[2 * round] - frames[2 * round - 2], loop) << round;
    EXPECT_EQ(frames[2 * round + 1] - frames[2 * round - 1], loop) << round;
  }
  EXPECT_TRUE(sequencer.Playing());
}

// A headless run nobody listens to skips the synthesis; the song must keep the same time: the
// same events on the same samples, the same writes to the chip, the same end.
TEST(SequencerTest, SkippingPlaysTheSameEventsOnTheSameSamplesAsRendering) {
  struct Log {
    std::vector<std::pair<uint64_t, uint8_t>> events;
    // Static, because the listener is a plain function that gets its object back through the
    // pointer given to SetListener.
    static void Note(void* self, uint64_t sample, const SongEvent& e) {
      static_cast<Log*>(self)->events.emplace_back(sample, e.status);
    }
  };
  const Bytes track =
      Cat({Quarter(60, 0), Tempo(7, 437956), Quarter(64, 5), Quarter(67, 3), End(11)});
  std::shared_ptr<const Song> song = Read(Midi({track}, 96));
  RecordingChip renderedChip, skippedChip;
  Sequencer rendered(renderedChip, GeneralMidiBank());
  Sequencer skipped(skippedChip, GeneralMidiBank());
  Log renderedLog, skippedLog;
  rendered.SetListener(&Log::Note, &renderedLog);
  skipped.SetListener(&Log::Note, &skippedLog);
  ASSERT_TRUE(rendered.Play(song, 3));
  ASSERT_TRUE(skipped.Play(song, 3));
  RenderFrames(rendered, 6 * kMusicSampleRate, 777);
  for (uint64_t left = 6 * kMusicSampleRate; left > 0; left -= std::min<uint64_t>(left, 777)) {
    skipped.Skip(static_cast<size_t>(std::min<uint64_t>(left, 777)));
  }
  // Without this, two empty logs would pass as equal.
  EXPECT_GT(renderedLog.events.size(), 9u);
  EXPECT_EQ(skippedLog.events, renderedLog.events);
  EXPECT_EQ(skippedChip.writes, renderedChip.writes);
  EXPECT_EQ(skipped.Playing(), rendered.Playing());
  EXPECT_TRUE(std::all_of(skippedChip.frames.begin(), skippedChip.frames.end(), [](uint64_t f) {
    return f == 0;
  })) << "no sample was made";
}

TEST(SequencerTest, RepeatCountsTheRoundsAndEndsInSilence) {
  RecordingChip chip;
  FmDevice device(chip, GeneralMidiBank());
  Sequencer sequencer(device);
  const Bytes held = Cat({Ev(0, {0x90, 60, 100}), End(96)});  // its note is never released
  ASSERT_TRUE(sequencer.Play(Read(Midi({held}, 96)), 3));
  RenderFrames(sequencer, 10 * kMusicSampleRate, 4096);
  EXPECT_EQ(KeyOnFrames(chip).size(), 3u);
  EXPECT_FALSE(sequencer.Playing());
  EXPECT_EQ(device.Driver().SoundingVoices(), 0);
}

TEST(SequencerTest, ANewSongStartsFromItsBeginningAndStopSilencesEverything) {
  RecordingChip chip;
  Sequencer sequencer(chip, GeneralMidiBank());
  ASSERT_TRUE(sequencer.Play(Read(Midi({Cat({Quarter(60, 0), Quarter(62), End(96)})})), -1));
  RenderFrames(sequencer, kMusicSampleRate / 3, 512);
  const size_t before = chip.writes.size();
  ASSERT_TRUE(sequencer.Play(Read(Midi({Cat({Quarter(72, 0), End(96)})})), -1));
  EXPECT_EQ(sequencer.Position(), 0u);
  RenderFrames(sequencer, 1, 1);
  // The new song's first note sounds at once.
  const std::vector<uint64_t> after = KeyOnFrames(chip);
  // The chip's frame count runs on across songs, so a note at the new song's start is stamped with
  // the frames already rendered.
  EXPECT_EQ(after.back(), kMusicSampleRate / 3);
  EXPECT_GT(chip.writes.size(), before);

  sequencer.Stop();
  EXPECT_FALSE(sequencer.Playing());
  for (int bank : {0x000, 0x100}) {
    for (uint16_t v = 0; v < 9; ++v)
      EXPECT_EQ(chip.regs[static_cast<size_t>(bank + 0xB0 + v)] & 0x20, 0) << v;
  }
  const size_t stopped = chip.writes.size();
  RenderFrames(sequencer, kMusicSampleRate, 4096);
  EXPECT_EQ(chip.writes.size(), stopped);  // nothing plays after a stop
  // Once the release of the last notes is long over, the chip is spared the rendering.
  RenderFrames(sequencer, kQuietAfterFrames, 4096);
  const uint64_t generated = chip.generated;
  // Filled with 7 so that the zeros checked below prove the buffer was written, even though the
  // chip generated nothing.
  std::vector<int16_t> frames(2 * 100, 7);
  sequencer.Render(frames);
  EXPECT_EQ(chip.generated, generated);
  EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](int16_t s) { return s == 0; }));
}

// Nothing is written ahead of a tune's first note but the chip's mode, once; a tune that
// replaces another silences only the voices the other played, once.
TEST(SequencerTest, AStartWritesNothingBeforeItsFirstNoteButTheChipsMode) {
  RecordingChip chip;
  Sequencer sequencer(chip, GeneralMidiBank());
  sequencer.Stop();
  const Bytes chord = Cat({Ev(0, {0x90, 60, 100}), Ev(0, {0x90, 64, 100}), End(96)});
  ASSERT_TRUE(sequencer.Play(Read(Midi({chord}, 96)), 0));
  RenderFrames(sequencer, 1, 1);
  // The chip's mode, and its rhythm on for the bank's noisy drums.
  const std::vector<std::pair<uint16_t, uint8_t>> mode = {
      {0x105, 0x01}, {0x104, 0x00}, {0x001, 0x20}, {0x008, 0x00}, {0x0BD, 0x20}};
  ASSERT_GE(chip.writes.size(), mode.size());
  EXPECT_EQ(std::vector(chip.writes.begin(), chip.writes.begin() + 5), mode);
  EXPECT_EQ(chip.writes.size(), 5u + 2 * 13);  // each note: instrument, levels, pan, pitch

  chip.writes.clear();
  sequencer.Stop();
  ASSERT_TRUE(sequencer.Play(Read(Midi({Cat({Ev(0, {0x90, 67, 100}), End(96)})}, 96)), 0));
  RenderFrames(sequencer, 1, 1);
  EXPECT_EQ(chip.writes.size(), 2 * 5 + 13);  // two voices silenced (key, levels, release)
}

}  // namespace
}  // namespace tw
