// The song builder: note sources to the exact bytes of the song file, the song buffer's size
// limit, and the errors a bad source gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host_test_files.h"

namespace tw {
namespace {

using Bytes = std::vector<uint8_t>;

// The builder is built beside the game.
std::filesystem::path Builder() {
  // TW_PROGRAM is the path of the game's program, set by the build.
  return std::filesystem::path(TW_PROGRAM).parent_path() / "songgen";
}

// What one run of the builder left behind. The written flag is kept apart from the bytes so that a
// missing song cannot pass for an empty one.
struct Built {
  int status = -1;
  std::string errors;
  bool written = false;
  Bytes file;
};

Built Build(const test::TempDir& dir, const std::string& source) {
  dir.Write("song.txt", source);
  // Changing into the directory first lets the builder see a bare file name, so its errors begin
  // with "song.txt" and not with a path that differs from run to run. The quotes keep paths with
  // spaces whole.
  const std::string command = "cd '" + dir.path().string() + "' && '" + Builder().string() +
                              "' song.txt song.sng 2> errors.txt";
  Built b;
  // The tests compare this with zero and nothing else, because the form of a failing status
  // depends on the platform.
  b.status = std::system(command.c_str());
  b.errors = test::ReadFile(dir / "errors.txt");
  b.written = std::filesystem::exists(dir / "song.sng");
  const std::string bytes = test::ReadFile(dir / "song.sng");
  b.file.assign(bytes.begin(), bytes.end());
  return b;
}

void Append(Bytes& to, const Bytes& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// The id must have four characters. The length is big-endian and leaves out the eight bytes of id
// and length: a body of 2996 bytes gives 00 00 0B B4.
Bytes Chunk(const char* id, const Bytes& body) {
  Bytes out(id, id + 4);
  const auto n = static_cast<uint32_t>(body.size());
  Append(out, {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
               static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
  Append(out, body);
  return out;
}

// The whole song file: the head, the MIDI header, the tempo track (Set Tempo, then End of Track
// after `loop`, given as its variable-length bytes) and the channel tracks' bodies.
Bytes SongFile(uint8_t ticks, Bytes tempo, Bytes loop, std::vector<Bytes> tracks) {
  // Format 1, with one track more than the caller passes, for the conductor built below. The ticks
  // fill just the low byte of the division, so they stay under 256.
  Bytes midi = {'M', 'T',  'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<uint8_t>(tracks.size() + 1),
                0,   ticks};
  Bytes conductor = {0x00, 0xFF, 0x51, 0x03};
  Append(conductor, tempo);
  // The loop bytes are the delta time of End of Track, so they set the tempo track's length: 0x60
  // is 96 ticks, one 4/4 bar at 24 ticks a quarter.
  Append(conductor, loop);
  Append(conductor, {0xFF, 0x2F, 0x00});
  Append(midi, Chunk("MTrk", conductor));
  for (const Bytes& t : tracks) Append(midi, Chunk("MTrk", t));
  // The head takes seven bytes and stores the size of the MIDI data low byte first, unlike the
  // big-endian lengths inside that data: 2996 becomes B4 0B.
  Bytes file = {
      0xFD, 0, 0, 0, 0, static_cast<uint8_t>(midi.size()), static_cast<uint8_t>(midi.size() >> 8)};
  Append(file, midi);
  return file;
}

struct EncodingCase {
  const char* what;
  std::string source;
  Bytes expected;
};

// In the first case tempo 120 is 500000 microseconds a quarter, 07 A1 20, and the half note lasts
// 48 ticks, 0x30. The rest writes nothing itself; it becomes the 0x30 before End of Track. In the
// second the dotted eighth is 18 ticks, the sixteenth 6 and the triplet eighths 8 each: 18 + 6 + 3
// * 8 = 48, one 2/4 bar. The chord's notes are written from the lowest up, whatever their order in
// the source.
TEST(SongBuildTest, NoteSourcesBecomeTheseExactBytes) {
  // In the third case +7 turns c4 and d4, 0x3C and 0x3E, into 0x43 and 0x45, and the accent lifts
  // velocity 50 to 70, 0x46. Its first bar line comes after 16 ticks, two bars of 8: a line has to
  // fall on a bar's edge but need not follow every bar. In the fourth the tied note lasts 96 + 48
  // + 48 = 192 ticks, which as a variable-length number is 81 40.
  const EncodingCase cases[] = {
      {"one note and a rest to the bar line; the note ends as a note-on of velocity 0",
       "tempo 120\nticks 24\n"
       "track lead channel 1 program 1   # a comment\n"
       "  c4:2 r |\n"
       "end\n",
       SongFile(24, {0x07, 0xA1, 0x20}, {0x60},
                {{0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x30, 0x3C, 0x00,  //
                  0x30, 0xFF, 0x2F, 0x00}})},
      {"a chord, lengths carried on, dotted and triplet lengths, a note struck again ends first",
       "tempo 100\nticks 24\nbar 2/4\n"
       "track pad channel 2 program 49 volume 80\n"
       "  g4+c4:8. e4:16 e4:8t e4 e4 | c4:2 |\n"
       "end\n",
       SongFile(24, {0x09, 0x27, 0xC0}, {0x60}, {{0x00, 0xC1, 0x30, 0x00, 0xB1, 0x07, 0x50,  //
                                                  0x00, 0x91, 0x3C, 0x64, 0x00, 0x43, 0x64,  //
                                                  0x12, 0x3C, 0x00, 0x00, 0x43, 0x00, 0x00, 0x40,
                                                  0x64, 0x06, 0x40, 0x00, 0x00, 0x40, 0x64,  //
                                                  0x08, 0x40, 0x00, 0x00, 0x40, 0x64,        //
                                                  0x08, 0x40, 0x00, 0x00, 0x40, 0x64,        //
                                                  0x08, 0x40, 0x00, 0x00, 0x3C, 0x64,        //
                                                  0x30, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}})},
      {"a phrase transposed, a repeat, a velocity and an accent",
       "tempo 120\nticks 4\nbar 2/4\n"
       "phrase up\n  c4:8 d4\nend\n"
       "track t channel 3 program 33\n"
       "  v50 ( @up @up+7 )x2 | e4:4! r |\n"
       "end\n",
       SongFile(4, {0x07, 0xA1, 0x20}, {0x18},
                {{0x00, 0xC2, 0x20, 0x00, 0x92, 0x3C, 0x32, 0x02, 0x3C, 0x00,  //
                  0x00, 0x3E, 0x32, 0x02, 0x3E, 0x00, 0x00, 0x43, 0x32, 0x02,
                  0x43, 0x00, 0x00, 0x45, 0x32, 0x02, 0x45, 0x00,  //
                  0x00, 0x3C, 0x32, 0x02, 0x3C, 0x00, 0x00, 0x3E, 0x32, 0x02,
                  0x3E, 0x00, 0x00, 0x43, 0x32, 0x02, 0x43, 0x00, 0x00, 0x45,
                  0x32, 0x02, 0x45, 0x00, 0x00, 0x40, 0x46, 0x04, 0x40, 0x00,  //
                  0x04, 0xFF, 0x2F, 0x00}})},
      {"drums on channel 10 with the standard kit, controllers in running status; a note tied "
       "over a bar line is struck once, a long wait takes two bytes",
       "tempo 120\nticks 24\n"
       "track drums channel 10 volume 90 pan 30\n"
       "  ( kick+hat:8 hat snare:4 r:2 | )x2\n"
       "end\n"
       "track bass channel 1 program 34\n"
       "  a1:1~ | a1:2~ a1:2 |\n"
       "end\n",
       SongFile(24, {0x07, 0xA1, 0x20}, {0x81, 0x40},
                {{0x00, 0xC9, 0x00, 0x00, 0xB9, 0x07, 0x5A, 0x00, 0x0A, 0x1E,  //
                  0x00, 0x99, 0x24, 0x64, 0x00, 0x2A, 0x64,                    //
                  0x0C, 0x24, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x2A, 0x64,        //
                  0x0C, 0x2A, 0x00, 0x00, 0x26, 0x64, 0x18, 0x26, 0x00,        //
                  0x30, 0x24, 0x64, 0x00, 0x2A, 0x64,                          //
                  0x0C, 0x24, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x2A, 0x64,        //
                  0x0C, 0x2A, 0x00, 0x00, 0x26, 0x64, 0x18, 0x26, 0x00,        //
                  0x30, 0xFF, 0x2F, 0x00},
                 {0x00, 0xC0, 0x21, 0x00, 0x90, 0x21, 0x64, 0x81, 0x40, 0x21, 0x00,  //
                  0x00, 0xFF, 0x2F, 0x00}})},
  };
  for (const EncodingCase& c : cases) {
    // A new directory for each case, so no song from an earlier one can be read by mistake.
    test::TempDir dir;
    const Built b = Build(dir, c.source);
    EXPECT_EQ(b.status, 0) << c.what << ": " << b.errors;
    EXPECT_EQ(b.errors, "") << c.what;
    EXPECT_EQ(b.file, c.expected) << c.what;
  }
}

// One-tick notes in one-tick bars: the MIDI data is 50 bytes plus 6 a note.
std::string NotesSource(int notes) {
  // The first factor counts whole groups of 64 and the second the remainder: 491 is 7 * 64 + 43. A
  // note takes six bytes, since running status spares the status byte after the first. The fixed
  // 50 hold the headers, tempo, program, ends and that one status byte, and assume a loop of 128
  // to 16383 ticks, whose length takes two bytes.
  return "tempo 120\nticks 4\nbar 1/16\ntrack t channel 1 program 1\n  ( ( c4:16 )x64 )x" +
         std::to_string(notes / 64) + " ( c4:16 )x" + std::to_string(notes % 64) + "\nend\n";
}

TEST(SongBuildTest, TheMidiDataMustFitTheSongBuffer) {
  test::TempDir dir;
  // 50 + 6 * 491 = 2996 fills the buffer exactly, so one more note must fail.
  const Built full = Build(dir, NotesSource(491));
  ASSERT_EQ(full.status, 0) << full.errors;
  ASSERT_EQ(full.file.size(), 7u + 2996u);
  EXPECT_EQ(full.file[5] | full.file[6] << 8, 2996);

  // Built in the same directory on purpose: the song from the first build is there and has to be
  // gone afterwards.
  const Built over = Build(dir, NotesSource(492));
  EXPECT_NE(over.status, 0);
  EXPECT_EQ(over.errors,
            "song.txt: the song is 3002 bytes of MIDI data, over the 2996 that fit in the game's "
            "song buffer\n");
  EXPECT_FALSE(over.written) << "no song is left behind, not even the one built before";
}

// The error starts at the line number; the test puts the file name before it and a newline after
// it.
struct BadCase {
  std::string source;
  std::string error;
};

TEST(SongBuildTest, ABadSourceFailsWithItsLineAndWritesNothing) {
  const std::string head = "tempo 120\n";
  const std::string track = "track t channel 1 program 1\n";
  const BadCase cases[] = {
      {head + track + "  c4 x4\nend\n", "3: \"x4\" is not a note or a drum"},
      {head + track + "  c4 h4:8\nend\n", "3: \"h4\" is not a note or a drum"},
      {head + track + "  c10\nend\n",
       "3: the octave of \"c10\" must be a whole number from -1 to 9, not \"10\""},
      {head + track + "  g9 g#9\nend\n", "3: \"g#9\" is outside the MIDI notes"},
      {head + track + "  c4:3\nend\n",
       "3: a note length is 1, 2, 4, 8, 16 or 32, then \".\" or \"t\""},
      {head + "ticks 4\n" + track + "  c4:32\nend\n",
       "4: that length is not a whole number of ticks at 4 ticks a quarter note"},
      {head + track + "  c4:2 |\n  c4:1\nend\n",
       "3: this bar line falls 48 ticks into a bar in track t"},
      {head + track + "  c4:2.\nend\n", "2: track t ends 72 ticks into a bar"},
      {head + track + "  c4:1\nend\ntrack u channel 2 program 1\n  c4:1 c4:1\nend\n",
       "5: track u is 2 bars long, track t 1"},
      {head + track + "  c4:1~ d4:1\nend\n", "3: a tied note must be followed by the same note"},
      {head + track + "  c4:1~\nend\n", "3: the last note of a track cannot be tied"},
      {head + track + "  c4:1\n", "2: no \"end\" after this"},
      {head + track + "  ( c4:1\nend\n", "3: a \"(\" without its \")xN\""},
      {head + track + "  c4:1 )x2\nend\n", "3: \")\" without its \"(\""},
      {head + track + "  @riff\nend\n", "3: no phrase riff before this"},
      {head + track + "  ( ( ( c4:32 )x64 )x64\n )x64\nend\n",
       "4: the repeats make more than 65536 notes"},
      {head + "phrase a\n  ( ( c4:32 )x64 )x64\nend\n" + track +
           "  @a @a @a @a @a @a @a @a @a @a @a @a @a @a @a @a @a\nend\n",
       "6: the phrases make more than 65536 notes"},
      {head + track + "  c4:1 end\n", "3: \"end\" stands alone on its line"},
      {head + "phrase beat\n  kick\nend\n" + track + "  @beat+2\nend\n",
       "6: drums cannot be transposed"},
      {head + track + "  kick:1\nend\n", "3: drums play on channel 10 only"},
      {head + "track t channel 1\n  c4:1\nend\n", "2: track t has no program"},
      {head + "track t program 1\n  c4:1\nend\n", "2: track t has no channel"},
      {head + track + "  c4:1\nend\ntrack u channel 1 program 2\n  c4:1\nend\n",
       "5: track u shares channel 1 with track t"},
      {head + track + "  v0 c4:1\nend\n",
       "3: a velocity must be a whole number from 1 to 127, not \"0\""},
      {"ticks 24\n" + track + "  c4:1\nend\n", "2: no tempo before the first track"},
      {head + track + "  c4:1\nend\ntempo 90\n",
       "5: tempo must come before the first phrase or track"},
      {head + "tune t\n", "2: expected tempo, ticks, bar, phrase or track, not \"tune\""},
      {head, "1: no tracks"},
  };
  for (const BadCase& c : cases) {
    test::TempDir dir;
    // With an old song in place, its absence afterwards shows that a failed build removes the
    // output and does not merely skip writing it.
    dir.Write("song.sng", "an old song");
    const Built b = Build(dir, c.source);
    EXPECT_NE(b.status, 0) << c.source;
    // The whole error output is compared, so a second message after the first would fail the case.
    EXPECT_EQ(b.errors, "song.txt:" + c.error + "\n") << c.source;
    EXPECT_FALSE(b.written) << c.source;
  }
}

}  // namespace
}  // namespace tw
