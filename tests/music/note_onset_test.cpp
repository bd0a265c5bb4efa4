// When a note is heard, through the real player: a tune's first note and the last note of a big
// chord whose every note loads its instrument sound at their sample, not after the register
// writes made ahead of them; a tune that replaces another starts from silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "case_names.h"
#include "fake_host.h"
#include "game/game.h"
#include "music/music_player.h"
#include "music/sequencer.h"
#include "music/song_bytes.h"

namespace tw {
namespace {

using namespace tw::test;

constexpr uint32_t kDivision = 96;  // at the default tempo, a tick is 1/192 s
constexpr uint32_t kChordTick = 96;
// Programs (from 0) whose carriers attack at once, so a note is heard from its first sample.
constexpr uint8_t kPrograms[] = {0, 4, 8, 12, 16, 24, 32, 36};
constexpr uint8_t kLeadIn = 8;  // the channel of the note before the chord

// The note measured, and the song with and without it; whatever differs between the two
// renderings is that note.
struct OnsetCase : Case<OnsetCase> {
  uint32_t tick;
  Bytes with;
  Bytes without;
};

// A song of up to 16 notes struck together at kChordTick on channels of new programs (keys a
// fifth apart), after one short note at the start; the first `keep` of them are played.
Bytes ChordSong(int keep) {
  Bytes t = Cat({Ev(0, {0xC0 | kLeadIn, 0}), Ev(0, {0x90 | kLeadIn, 60, 100}),
                 Ev(kChordTick / 2, {0x80 | kLeadIn, 60, 0})});
  for (uint8_t c = 0; c < 8; ++c)
    t = Cat({t, Ev(0, {static_cast<uint8_t>(0xC0 | c), kPrograms[c]})});
  uint32_t delta = kChordTick / 2;
  for (int n = 0; n < keep; ++n) {
    const auto channel = static_cast<uint8_t>(n % 8);
    const auto key = static_cast<uint8_t>(36 + 7 * (n % 8) + n / 8);
    t = Cat({t, Ev(delta, {static_cast<uint8_t>(0x90 | channel), key, 100})});
    delta = 0;
  }
  return Midi({Cat({t, End(kChordTick)})}, kDivision);
}

Bytes FirstNoteSong(bool note) {
  return Midi({Cat({Ev(0, {0xC0, 0}), note ? Ev(0, {0x90, 60, 100}) : Ev(0, {0xB0, 7, 100}),
                    End(kChordTick)})},
              kDivision);
}

// The frames of the song's first round as the game plays it: MusicPlay on the player.
std::vector<int16_t> Render(const Bytes& song) {
  FakeHost host;
  Game g(host);
  MusicInit(g);
  MusicPlay(g, 1, song);
  auto* player = static_cast<MusicPlayer*>(g.music.get());
  std::vector<int16_t> frames(2 * static_cast<size_t>(player->Sequence().LoopSamples()));
  player->Render(frames);
  MusicShutdown(g);
  return frames;
}

std::optional<uint64_t> FirstDifferentFrame(const std::vector<int16_t>& a,
                                            const std::vector<int16_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return i / 2;
  return std::nullopt;
}

class NoteOnsetTest : public ::testing::TestWithParam<OnsetCase> {};

TEST_P(NoteOnsetTest, TheNoteIsHeardWithinATenthOfAMillisecondOfItsTime) {
  const OnsetCase& c = GetParam();
  const std::optional<uint64_t> heard = FirstDifferentFrame(Render(c.with), Render(c.without));
  ASSERT_TRUE(heard.has_value()) << "the note is never heard";
  const uint64_t due = SampleOf(c.tick, 2 * kDivision, kAudioRate);
  EXPECT_GE(*heard, due);
  EXPECT_LE(static_cast<double>(*heard - due) * 1000.0 / kAudioRate, 0.1)
      << "heard at frame " << *heard << ", due at " << due;
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteOnsetTest,
                         ::testing::Values(OnsetCase{"first note of a tune", 0, FirstNoteSong(true),
                                                     FirstNoteSong(false)},
                                           OnsetCase{"last note of an 8 note chord", kChordTick,
                                                     ChordSong(8), ChordSong(7)},
                                           OnsetCase{"last note of a 16 note chord", kChordTick,
                                                     ChordSong(16), ChordSong(15)}),
                         CaseNames{});

// A tune that replaces another starts from silence: nothing of the voices the first left
// sounding is heard before its first note, which is on its sample.
TEST(NoteOnsetTest, ATuneThatReplacesAnotherStartsFromSilenceAndOnTime) {
  Bytes held;
  for (uint8_t c = 0; c < 4; ++c)
    held = Cat({held, Ev(0, {static_cast<uint8_t>(0xC0 | c), 19}),  // an organ, held
                Ev(0, {static_cast<uint8_t>(0x90 | c), static_cast<uint8_t>(60 + 4 * c), 127})});
  constexpr uint32_t kFirstNote = 12;  // 1/16 s into the second tune
  const Bytes second =
      Midi({Cat({Ev(kFirstNote, {0xC0, 0}), Ev(0, {0x90, 48, 100}), End(kChordTick)})}, kDivision);
  FakeHost host;
  Game g(host);
  MusicInit(g);
  MusicPlay(g, 0, Midi({Cat({held, End(4 * kChordTick)})}, kDivision));
  auto* player = static_cast<MusicPlayer*>(g.music.get());
  std::vector<int16_t> frames(2 * kAudioRate / 4);
  player->Render(frames);
  MusicPlay(g, 0, second);
  const uint64_t due = SampleOf(kFirstNote, 2 * kDivision, kAudioRate);
  frames.assign(2 * (due + 8), 0);
  player->Render(frames);
  MusicShutdown(g);
  int before = 0, after = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    int& peak = i / 2 < due ? before : after;
    peak = std::max(peak, std::abs(static_cast<int>(frames[i])));
  }
  // Voices keyed off keep only the sign of their wave: a step of one a voice at most.
  EXPECT_LE(before, kFmVoices);
  EXPECT_GT(after, 100);
}

}  // namespace
}  // namespace tw
