/*
 * Feeds ReadSong byte strings built in memory, both Standard MIDI files and CMF, and checks what
 * it accepts, what it refuses and how it times events. Two tables drive the bulk of it: the valid
 * songs must be read and then played to their end by a Sequencer on a recording chip, while the
 * malformed ones must give no song and a reason. Two further tests compare times and instruments
 * with values worked out by hand, and the last one cuts and damages good songs a byte at a time.
 * The tests share only constant byte strings, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "music/fm_bank.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_bytes.h"

namespace tw {
namespace {

using namespace tw::test;

const Bytes kNote = Cat({Ev(0, {0xC0, 5}), Ev(0, {0x90, 60, 100}), Ev(96, {0x80, 60, 0}), End()});
const std::array<uint8_t, 11> kOrgan = {0x21, 0x21, 0x10, 0x00, 0xF0, 0xF0, 0x00, 0x00, 0, 0, 0x0C};
// The note lasts 48 ticks, which is 0.5 s at the 96 clock ticks a second of the CMF timing test
// below; changing the delta changes the length expected there.
const Bytes kCmfMusic =
    Cat({Ev(0, {0xC0, 0}), Ev(0, {0x90, 60, 127}), Ev(48, {0x80, 60, 0}), End()});

struct Case {
  const char* name;
  Bytes data;
};

// `count` notes at the start of a song of `micros` microseconds (one tick at one tick a quarter).
Bytes Crowded(size_t count, uint32_t micros) {
  // Only the first event carries the status 0x90; the others rely on running status. All have
  // delta 0, so the notes fall on tick 0 and the closing End(1) alone gives the song its length:
  // with `micros` at 23, one tick of 23 microseconds.
  Bytes notes = Ev(0, {0x90, 60, 64});
  for (size_t i = 1; i < count; ++i) notes = Cat({notes, Ev(0, {60, 64})});
  return Midi({Cat({Tempo(0, micros), notes, End(1)})}, 1);
}

// `b` is taken by value, so the caller's song stays whole for the next damage. `at` must lie
// inside it, as the index is not checked.
Bytes WithByte(Bytes b, size_t at, uint8_t value) {
  b[at] = value;
  return b;
}

// The 10000 notes in a second are the accepted side of a limit; the refused side, 10001, is in
// MalformedSongs. A change of the limit has to move both rows.
std::vector<Case> ValidSongs() {
  return {
      {"format 0, one note", Midi({kNote})},
      {"running status", Midi({Cat({Ev(0, {0x90, 60, 100}), Ev(96, {60, 0}), End()})})},
      {"format 1, tempo in its own track", Midi({Cat({Tempo(0, 400000), End(96)}), kNote, kNote})},
      {"system exclusive and other meta events skipped",
       Midi({Cat({Ev(0, {0xF0, 0x03, 0x7E, 0x09, 0xF7}), Ev(0, {0xF7, 0x01, 0x00}),
                  Ev(0, {0xFF, 0x03, 0x04, 'S', 'u', 'b', 's'}), kNote})})},
      {"a note on a channel without a program",
       Midi({Cat({Ev(0, {0x93, 60, 100}), Ev(96, {0x83, 60, 0}), End()})})},
      {"a chunk of another kind before the track",
       Cat({Chunk("MThd", {0, 0, 0, 1, 0, 96}), Chunk("XYZW", {1, 2, 3}), Chunk("MTrk", kNote)})},
      {"bytes after the last track", Cat({Midi({kNote}), Bytes(100, 0)})},
      {"a longer header chunk",
       Cat({Chunk("MThd", {0, 0, 0, 1, 0, 96, 9, 9}), Chunk("MTrk", kNote)})},
      {"a rest and no notes", Midi({End(96)})},
      {"10000 notes in a second", Crowded(10000, 1000000)},
      {"CMF with its instrument", Cmf({kOrgan}, kCmfMusic)},
  };
}

std::vector<Case> MalformedSongs() {
  const Bytes good = Midi({kNote});
  Bytes lyingTrack = good;
  // The header chunk takes 14 bytes and "MTrk" 4, so the big-endian length lies at 18 to 21 and
  // this is its low byte: 15, the size of kNote, becomes 127.
  lyingTrack[21] = 0x7F;  // the track's length, far past the end
  Bytes lyingHead = good;
  // The low byte of the header chunk's own length, at 4 to 7: 6 becomes 96, more than the 37 bytes
  // of the whole song.
  lyingHead[7] = 0x60;
  Bytes fewerTracks = Midi({kNote, kNote});
  // Keeps the header and the first whole track, while the header still announces two.
  fewerTracks.resize(14 + 8 + kNote.size());
  Bytes cmfCut = Cmf({kOrgan}, kCmfMusic);
  cmfCut.resize(30);
  Bytes cmfInstrumentsPast = Cmf({kOrgan}, kCmfMusic);
  PutLittle(cmfInstrumentsPast, 6, 0xFFF0);
  Bytes cmfMusicPast = Cmf({kOrgan}, kCmfMusic);
  // The offset equals the size, so it names the first position outside the data: the nearest wrong
  // value, where the instrument offset above is far out.
  PutLittle(cmfMusicPast, 8, static_cast<uint16_t>(cmfMusicPast.size()));
  Bytes cmfTooManyInstruments = Cmf({kOrgan}, kCmfMusic);
  PutLittle(cmfTooManyInstruments, 36, 200);
  // In the SMPTE rows the high byte of the division is the negated frame rate, so 0xE9 is 23
  // frames, which is no standard rate, and 0xE7 is a valid 25 whose low byte then gives 0 ticks a
  // frame.
  return {
      {"nothing", {}},
      {"neither MThd nor CTMF", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a header cut off", Bytes(good.begin(), good.begin() + 10)},
      {"a header chunk that says it is longer than the data", lyingHead},
      {"a track chunk cut off", Bytes(good.begin(), good.end() - 1)},
      {"a track whose length runs past the end", lyingTrack},
      {"fewer tracks than the header says", fewerTracks},
      {"a track without End of Track",
       Midi({Cat({Ev(0, {0x90, 60, 100}), Ev(96, {0x80, 60, 0})})})},
      {"a bare status byte at the end", Midi({Cat({Ev(0, {0x90, 60, 100}), Ev(96, {0x80})})})},
      {"an endless variable-length number",
       Midi({Cat({Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, Bytes{0x90, 60, 100}, End()})})},
      {"a data byte without a status", Midi({Cat({Ev(0, {60, 100}), End(96)})})},
      {"a status byte where a data byte belongs", Midi({Cat({Ev(0, {0x90, 60, 0x90}), End(96)})})},
      {"a system message that has no place in a file", Midi({Cat({Ev(0, {0xF3, 1}), End(96)})})},
      {"a system exclusive message longer than its track",
       Midi({Cat({Ev(0, {0xF0, 0x7F, 1, 2}), End(96)})})},
      {"a meta event longer than its track",
       Midi({Cat({Ev(0, {0xFF, 0x01, 0x40, 'a'}), End(96)})})},
      {"tempo 0", Midi({Cat({Tempo(0, 0), kNote})})},
      {"a Set Tempo of two bytes", Midi({Cat({Ev(0, {0xFF, 0x51, 0x02, 7, 0xA1}), kNote})})},
      {"a song of zero length", Midi({End()})},
      {"notes and no time", Midi({Cat({Ev(0, {0x90, 60, 100}), Ev(0, {0x80, 60, 0}), End()})})},
      {"longer than an hour",
       Midi({Cat({Tempo(0, 0xFFFFFF), Ev(0x0FFFFFFF, {0x90, 60, 100}), End()})}, 1)},
      {"23 SMPTE frames a second", Midi({kNote}, 0xE928)},
      {"0 ticks an SMPTE frame", Midi({kNote}, 0xE700)},
      {"a division of 0", Midi({kNote}, 0)},
      {"format 3", Midi({kNote}, 96, 3)},
      {"format 0 with two tracks", Midi({kNote, kNote}, 96, 0)},
      {"no tracks", Midi({}, 96, 1)},
      {"CMF header cut off", cmfCut},
      {"CMF whose instrument block lies past its end", cmfInstrumentsPast},
      {"CMF whose music block lies past its end", cmfMusicPast},
      {"CMF with more instruments than bytes", cmfTooManyInstruments},
      {"CMF with no instruments", Cmf({}, kCmfMusic)},
      {"CMF with 0 clock ticks a second", Cmf({kOrgan}, kCmfMusic, 0)},
      {"CMF music without End of Track",
       Cmf({kOrgan}, Cat({Ev(0, {0x90, 60, 127}), Ev(48, {0x80, 60, 0})}))},
      {"CMF of zero length", Cmf({kOrgan}, End())},
      // A round of one sample: the sequencer played its 901 notes again at every sample, hundreds
      // of times slower than the sound it made (its fuzz target timed out on this song).
      {"901 notes in 23 microseconds", Crowded(901, 23)},
      {"10001 notes in a second", Crowded(10001, 1000000)},
      {"CMF of 3 notes in one tick of 65535 a second",
       Cmf({kOrgan}, Cat({Ev(0, {0x90, 60, 127}), Ev(0, {60, 0}), Ev(0, {60, 1}), End(1)}),
           0xFFFF)},
  };
}

TEST(SongReaderTest, EveryValidSongIsReadAndPlaysToItsEnd) {
  for (const Case& c : ValidSongs()) {
    SCOPED_TRACE(c.name);
    std::string why;
    std::optional<Song> song = ReadSong(c.data, &why);
    ASSERT_TRUE(song.has_value()) << why;
    EXPECT_GT(song->length, 0u);
    RecordingChip chip;
    Sequencer sequencer(chip, GeneralMidiBank());
    ASSERT_TRUE(sequencer.Play(std::make_shared<const Song>(*song), 1));
    std::vector<int16_t> frames(2 * 4096);
    // 100 blocks of 4096 frames are about 9.3 s at 44100 frames a second, longer than any song in
    // the table. The bound makes a song that never ends fail the check below instead of hanging
    // the test.
    for (int i = 0; i < 100 && sequencer.Playing(); ++i) sequencer.Render(frames);
    EXPECT_FALSE(sequencer.Playing());
  }
}

TEST(SongReaderTest, EveryMalformedSongIsRefusedWithItsReason) {
  for (const Case& c : MalformedSongs()) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(ReadSong(c.data, &why).has_value());
    // The reason must be filled in on each refusal, so a new way to refuse a song needs its own
    // text.
    EXPECT_FALSE(why.empty());
  }
}

TEST(SongReaderTest, TracksAreMergedByTimeAndTimedByTheTempoInForce) {
  // Track 0 halves the beat after one quarter; track 1 has a note on each quarter.
  const Bytes tempo = Cat({Tempo(96, 250000), End(96)});
  const Bytes notes =
      Cat({Ev(0, {0x91, 60, 100}), Ev(96, {0x91, 62, 100}), Ev(96, {0x91, 64, 100}), End()});
  std::optional<Song> song = ReadSong(Midi({tempo, notes}));
  ASSERT_TRUE(song.has_value());
  // The Set Tempo shapes the times but is not kept as an event, which leaves the three notes.
  ASSERT_EQ(song->events.size(), 3u);
  // With no tempo given yet, a quarter lasts 0.5 s, so tick 96 is at 0.5 s. The tempo set there
  // makes the next quarter 0.25 s, which puts tick 192 at 0.75 s.
  const double seconds[] = {0.0, 0.5, 0.75};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(
        static_cast<double>(song->events[i].time) / static_cast<double>(song->unitsPerSecond),
        seconds[i]);
    EXPECT_EQ(song->events[i].data1, 60 + 2 * i);
  }
  EXPECT_DOUBLE_EQ(static_cast<double>(song->length) / static_cast<double>(song->unitsPerSecond),
                   0.75);
}

TEST(SongReaderTest, ACmfKeepsItsInstrumentsAndIsTimedByItsClockTicks) {
  const std::array<uint8_t, 11> second = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3};
  std::optional<Song> song = ReadSong(Cmf({kOrgan, second}, kCmfMusic, 96));
  ASSERT_TRUE(song.has_value());
  EXPECT_EQ(song->format, SongFormat::CreativeMusic);
  ASSERT_EQ(song->instruments.size(), 2u);
  EXPECT_EQ(song->instruments[0].bytes, kOrgan);
  EXPECT_EQ(song->instruments[1].bytes, second);
  // 48 ticks at 96 a second are 0.5 s. Read as 96 ticks to a quarter at the default MIDI tempo
  // they would be 0.25 s, so this tells the two ways of timing apart.
  EXPECT_DOUBLE_EQ(static_cast<double>(song->length) / static_cast<double>(song->unitsPerSecond),
                   0.5);
}

// Every cut of a valid song and every damaged byte is read without harm (the sanitizers watch);
// a cut song is always refused, as its end is missing.
TEST(SongReaderTest, CutAndDamagedSongsNeverHarm) {
  const Bytes songs[] = {Midi({Cat({Tempo(0, 400000), End(96)}), kNote}), Cmf({kOrgan}, kCmfMusic)};
  for (const Bytes& full : songs) {
    for (size_t size = 0; size < full.size(); ++size)
      EXPECT_FALSE(ReadSong(std::span(full).first(size)).has_value()) << size;
    for (size_t at = 0; at < full.size(); ++at) {
      // The ends of the byte range and both sides of the top bit, which separates data bytes from
      // status bytes and marks a variable-length number that goes on.
      for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        std::optional<Song> song = ReadSong(WithByte(full, at, static_cast<uint8_t>(value)));
        // Either outcome is allowed for a damaged byte: a changed key or velocity still leaves a
        // valid song. Those that are read go on to be played.
        if (!song) continue;
        RecordingChip chip;
        Sequencer sequencer(chip, GeneralMidiBank());
        sequencer.Play(std::make_shared<const Song>(*song), 1);
        // One second of stereo sound is enough here; a damaged tempo or delta can leave a valid
        // song far longer than the original.
        std::vector<int16_t> frames(2 * 44100);
        sequencer.Render(frames);
      }
    }
  }
}

}  // namespace
}  // namespace tw
