// PlaySong and the four operations of the music player, played through the test host's sound.
#include "music/songs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/play_folder_fixture.h"
#include "game/game.h"
#include "music/music_player.h"
#include "music/song_bytes.h"
#include "music/song_file.h"

namespace tw {
namespace {

using namespace tw::test;

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // a test asks for it. Opening it this way also empties an existing file, which lets a test
  // replace a song.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A song of two quarter notes starting on `key`.
Bytes TwoNotes(uint8_t key) {
  // Two quarters of 96 ticks at the default tempo: the second note starts at 0.5 s and the round
  // lasts 1 s, the times the tests below count on. `key` must stay at 125 or below for key + 2 to
  // remain a data byte.
  return Midi({Cat({Ev(0, {0x90, key, 100}), Ev(96, {0x80, key, 0}),
                    Ev(0, {0x90, static_cast<uint8_t>(key + 2), 100}),
                    Ev(96, {0x80, static_cast<uint8_t>(key + 2), 0}), End()})});
}

struct Heard {
  // Counted from the start of the song and not reset by a repeat: a new song begins again at 0,
  // and the second round of a one-second song starts at kAudioRate.
  uint64_t sample;
  uint8_t key;
};

class PlaySongTest : public ::testing::Test {
 protected:
  PlaySongTest() {
    Write("subsong.sng", MakeSongFile(TwoNotes(60)));
    Write("seasong.sng", MakeSongFile(TwoNotes(72)));
  }

  void Write(const std::string& name, const Bytes& bytes) {
    WriteBytes(folder.path() / name, bytes);
  }

  // The counts used in the tests go with a pass of about a millisecond: 700 passes get beyond 0.5
  // s but not to the repeat at 1 s.
  void Passes(int count) {
    for (int i = 0; i < count; ++i) host.Pass();
  }

  // Keeps every note-on the player plays from now on.
  void Listen() {
    // There is no player until a song has been started, so PlaySong comes first. The listener
    // stays when another song replaces the current one, but is lost with the player on a stop and
    // must then be set again.
    auto* player = g.music.get();
    ASSERT_NE(player, nullptr);
    player->Sequence().SetListener(
        [](void* context, uint64_t sample, const SongEvent& e) {
          // A note-on with velocity 0 is a release in MIDI, so it is not counted; the mask drops
          // the channel.
          if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
            static_cast<std::vector<Heard>*>(context)->push_back({sample, e.data1});
        },
        &heard);
  }

  // The order of these members matters: `g` is built from `folder` and `host`, and, declared after
  // them, is destroyed while both still exist.
  PlayFolder folder{PlayFolder::Files::Empty};
  FakeHost host;
  Game g{host, folder.Data()};
  std::vector<Heard> heard;
};

TEST_F(PlaySongTest, ASongPlaysInTheBackgroundAndANewOneReplacesItFromItsBeginning) {
  EXPECT_EQ(MusicStateOf(g), MusicState::Off);
  PlaySong(g, 1, "SUBSONG");
  EXPECT_EQ(MusicStateOf(g), MusicState::Playing);
  EXPECT_EQ(host.audioSource, g.music.get());
  EXPECT_EQ(host.audioLocks, 0);
  Listen();
  Passes(700);  // the second note is at 0.5 s
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].key, 62);
  EXPECT_EQ(heard[1].sample, kAudioRate / 2);

  PlaySong(g, 1, "SEASONG");
  EXPECT_EQ(MusicStateOf(g), MusicState::Playing);
  Passes(1100);  // one round and a bit: the new song from its start, and repeating
  // Two notes from the first song and three from the second, at 0, 0.5 and 1 s; the passes end
  // before its fourth note at 1.5 s. They arrive without a second Listen, as the player is kept.
  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard[2].key, 72);
  EXPECT_EQ(heard[2].sample, 0u);
  EXPECT_EQ(heard[3].key, 74);
  EXPECT_EQ(heard[4].key, 72);
  EXPECT_EQ(heard[4].sample, kAudioRate);  // the seamless repeat
}

TEST_F(PlaySongTest, StopShutsThePlayerDownAndASecondStopChangesNothing) {
  PlaySong(g, 0, "");  // never started
  EXPECT_EQ(MusicStateOf(g), MusicState::Off);
  EXPECT_EQ(host.audioSource, nullptr);

  PlaySong(g, 1, "SUBSONG");
  Passes(10);
  PlaySong(g, 0, "");
  EXPECT_EQ(MusicStateOf(g), MusicState::Off);
  EXPECT_EQ(host.audioSource, nullptr);
  // A stop releases the player itself and not just its song, so pointers to it taken earlier are
  // no longer valid.
  EXPECT_EQ(g.music, nullptr);
  PlaySong(g, 0, "");
  EXPECT_EQ(MusicStateOf(g), MusicState::Off);
  Passes(10);
  PlaySong(g, 1, "SEASONG");  // and it starts again afterwards
  EXPECT_EQ(MusicStateOf(g), MusicState::Playing);
}

TEST_F(PlaySongTest, OtherModesDoNothing) {
  PlaySong(g, 1, "SUBSONG");
  AudioSource* player = g.music.get();
  // The mode is a float. 0.5 and 1.5 would become 0 and 1 if it were cut to an integer, and so
  // would stop the music or start the other song.
  for (float mode : {2.0f, -1.0f, 0.5f, 1.5f}) {
    PlaySong(g, mode, "SEASONG");
    EXPECT_EQ(g.music.get(), player);
    EXPECT_EQ(MusicStateOf(g), MusicState::Playing);
  }
  PlaySong(g, 3, "");
  EXPECT_EQ(MusicStateOf(g), MusicState::Playing);
}

TEST_F(PlaySongTest, SongFilesThatCannotBePlayedLeaveTheGameSilent) {
  Bytes longSong = TwoNotes(60);  // a long system exclusive message takes it past the buffer
  // The length 3000 covers 2999 filler bytes and the closing 0xF7, so the message is well formed
  // and only its size is unusual.
  Bytes sysex = Cat({Ev(0, {0xF0}), Vlq(3000), Bytes(2999, 0x11), Bytes{0xF7}});
  longSong = Midi({Cat({sysex, Ev(0, {0x90, 60, 100}), Ev(96, {0x80, 60, 0}), End()})});
  ASSERT_GT(longSong.size(), kSongBufferBytes);
  Bytes shortOfL = MakeSongFile(TwoNotes(60));
  shortOfL.pop_back();
  const struct {
    const char* name;
    std::optional<Bytes> file;  // nullopt: no file at all
    // Ready where the file yields no song. LONG is the exception among these cases: a song larger
    // than kSongBufferBytes is still expected to play.
    MusicState state;
  } cases[] = {
      {"MISSING", std::nullopt, MusicState::Ready},
      {"EMPTY", Bytes{}, MusicState::Ready},
      {"RIFF", MakeSongFile(Bytes{'R', 'I', 'F', 'F', 1, 2, 3, 4}), MusicState::Ready},
      {"ZEROS", MakeSongFile(Bytes(100, 0)), MusicState::Ready},
      {"SHORT", shortOfL, MusicState::Ready},
      {"LONG", MakeSongFile(longSong), MusicState::Playing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = c.name;
    // The cast to unsigned char is needed because tolower is undefined for negative values. The
    // files get lower-case names while the game asks in capitals, so these cases also rely on
    // names matching in any case.
    for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // MISSING writes nothing, unlike EMPTY, which leaves a file of no bytes.
    if (c.file) Write(file + ".sng", *c.file);
    // Each case starts with a song already playing, so a state of Ready also shows that a failed
    // start ends the previous song.
    PlaySong(g, 1, "SUBSONG");
    PlaySong(g, 1, c.name);
    EXPECT_EQ(MusicStateOf(g), c.state);
    Passes(5);
  }
}

// The game asks for "IRAQ.sng"; the folder may spell it in any case. Of two spellings the one
// asked for plays.
TEST_F(PlaySongTest, SongNamesAreMatchedWithoutRegardToLetterCase) {
  const struct {
    std::vector<std::pair<std::string, uint8_t>> files;  // name, first key of its song
    uint8_t heard;
  } cases[] = {
      {{{"IRAQ.SNG", 50}}, 50},
      {{{"Iraq.Sng", 52}}, 52},
      {{{"iraq.sng", 54}, {"IRAQ.sng", 56}}, 56},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files.front().first);
    // Clears the spellings left by the previous case, which would otherwise match too. Removing a
    // file that is not there is no error.
    for (const char* old : {"IRAQ.SNG", "Iraq.Sng", "iraq.sng", "IRAQ.sng"}) {
      std::filesystem::remove(folder.path() / old);
    }
    // The exact spelling is written last, so where the file system itself ignores case and both
    // names mean one file, that file still holds the expected key 56.
    for (const auto& [name, key] : c.files) Write(name, MakeSongFile(TwoNotes(key)));
    PlaySong(g, 1, "IRAQ");
    ASSERT_EQ(MusicStateOf(g), MusicState::Playing);
    heard.clear();
    Listen();
    Passes(10);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().key, c.heard);
    PlaySong(g, 0, "");
  }
}

TEST_F(PlaySongTest, BloadSongLoadsTheDataBytesFromTheBuffersFirstByte) {
  const Bytes data = TwoNotes(60);
  Write("subsong.sng", MakeSongFile(data));
  std::vector<uint8_t> buffer(kSongBufferBytes, 0);
  BloadSong(g, "SUBSONG.sng", buffer);
  ASSERT_EQ(buffer.size(), kSongBufferBytes);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
  // The buffer began as zeros, so this shows that nothing is written past the song's own data.
  EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<long>(data.size()), buffer.end(),
                          [](uint8_t b) { return b == 0; }));
  std::vector<uint8_t> untouched(kSongBufferBytes, 0);
  BloadSong(g, "NOSUCH.sng", untouched);
  EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(PlaySongTest, TheGameEndingWhileMusicPlaysDetachesThePlayer) {
  {
    Game other(host);
    PlaySong(other, 1, "SUBSONG");
    EXPECT_NE(host.audioSource, nullptr);
  }
  EXPECT_EQ(host.audioSource, nullptr);
  // These passes run after the player is destroyed; a pointer to it left in the host would be used
  // here.
  Passes(10);
}

// The game's three tunes through the player: heard, unclipped, and as long as they should be.
TEST(BuiltTunesTest, EachTunePlaysALoudEnoughRoundWithoutClipping) {
  PlayFolder folder{PlayFolder::Files::Built};
  FakeHost host;
  Game g{host, folder.Data()};
  for (const char* name : {"SUBSONG", "SEASONG", "IRAQ"}) {
    SCOPED_TRACE(name);
    PlaySong(g, 1, name);
    ASSERT_EQ(MusicStateOf(g), MusicState::Playing);
    auto* player = g.music.get();
    const uint64_t round = player->Sequence().LoopSamples();
    EXPECT_GE(round, 30u * kAudioRate);
    std::vector<int16_t> frames(2 * 4096);
    double squares = 0;
    int peak = 0;
    // The player is rendered directly, not through the host's passes, so a whole round takes only
    // as long as its synthesis.
    for (uint64_t done = 0; done < round; done += frames.size() / 2) {
      player->Render(frames);
      for (int16_t s : frames) {
        squares += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
      }
    }
    // Two samples a frame. The loop works in whole blocks and may add up to 4095 frames of the
    // repeat to `squares`, which is little beside a round of 30 s or more.
    const double samples = static_cast<double>(round) * 2;
    // -35 dB of full scale is an RMS of about 583 out of 32768.
    EXPECT_GT(20 * std::log10(std::sqrt(squares / samples) / 32768.0), -35.0);
    // A sample at full scale counts as clipped, so the peak has to stay below it.
    EXPECT_LT(peak, 32767);
  }
  PlaySong(g, 0, "");
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The program in a headless run with the game's files: the intro's tune is written to the WAV
// file in step with the clock, and with the songs in place the start-up check says nothing.
TEST(HeadlessSoundTest, TheWavFileHoldsTheIntrosTuneInStepWithTheClock) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder; the
  // removal that follows clears what an earlier process with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("tidewolf-wav-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const fs::directory_entry& e : fs::directory_iterator(TW_DATA_DIR))
    fs::copy_file(e.path(), dir / e.path().filename());
  std::ofstream(dir / "run.script") << "wait 0.5\ntext early.txt\nwait 1.5\n";
  // TW_PROGRAM is joined to the literals around it, so it must be defined as a string literal. The
  // quotes let the paths contain spaces.
  const std::string command = "cd '" + dir.string() +
                              "' && '" TW_PROGRAM
                              "' --headless --script run.script --wav run.wav"
                              " </dev/null >/dev/null 2>stderr.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::ifstream err(dir / "stderr.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), {}), "");
  std::ifstream text(dir / "early.txt");
  const std::string early{std::istreambuf_iterator<char>(text), {}};
  EXPECT_EQ(early.find("Song file"), std::string::npos) << early;

  std::ifstream wav(dir / "run.wav", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(wav), {}};
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // In the 44-byte header the last four bytes hold the size of the sample data, low byte first.
  const uint32_t dataBytes =
      static_cast<uint32_t>(bytes[40] | bytes[41] << 8 | bytes[42] << 16 | bytes[43] << 24);
  EXPECT_EQ(dataBytes, bytes.size() - 44);
  // Four bytes a frame: two channels of 16 bits. The script waits 0.5 and 1.5 s, so the file
  // should hold 2 s, with less than 10 ms over.
  const double seconds = dataBytes / 4.0 / kAudioRate;
  EXPECT_GE(seconds, 2.0);
  EXPECT_LT(seconds, 2.01);
  double squares = 0;
  size_t count = 0;
  // Measures from 0.1 to 1.9 s, leaving out the edges of the recording. Steps of two bytes take in
  // the samples of both channels.
  for (size_t at = 44 + 4 * kAudioRate / 10; at + 1 < 44 + 4 * kAudioRate * 19 / 10; at += 2) {
    const auto s = static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
    squares += static_cast<double>(s) * s;
    ++count;
  }
  EXPECT_GT(20 * std::log10(std::sqrt(squares / static_cast<double>(count)) / 32768.0), -35.0);
  // Reached only if no ASSERT above has failed; otherwise the folder stays behind with its output.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tw
