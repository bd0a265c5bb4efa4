// The built program with settings: the command line's options, the settings file a window
// reads and a headless run leaves alone unless named, and the volume heard in a --wav run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using test::RunResult;

// The game's built files in a folder, a home and a config folder of its own beside them.
class SettingsProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::directory_entry& e : fs::directory_iterator(TW_DATA_DIR)) {
      fs::copy_file(e.path(), dir_ / e.path().filename().string());
    }
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "cfg/tidewolf");
  }

  RunResult Run(const std::string& arguments) {
    return test::RunProgram(dir_, arguments,
                            "HOME='" + (dir_ / "home").string() + "' XDG_CONFIG_HOME='" +
                                (dir_ / "cfg").string() + "'");
  }

  // The samples of a headless run of `script` written to NAME.wav.
  std::vector<int16_t> Sound(const std::string& script, const std::string& name,
                             const std::string& extra = "") {
    dir_.Write(name + ".script", script);
    const RunResult r =
        Run("--headless --script " + name + ".script --wav " + name + ".wav" + extra);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = test::ReadFile(dir_ / (name + ".wav"));
    std::vector<int16_t> samples;
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
      samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                             static_cast<uint8_t>(bytes[at + 1]) << 8));
    }
    return samples;
  }

  std::string PlayersFile() const { return (dir_ / "cfg/tidewolf/tidewolf.conf").string(); }

  test::TempDir dir_;
};

double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
  double squares = 0;
  for (size_t i = from; i < to; ++i) squares += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(squares / static_cast<double>(to - from));
}

constexpr const char* kTwoSeconds = "wait 2\n";
constexpr size_t kSecond = 2 * kAudioRate;  // samples, both channels

// At volume 50 every sample is half of what it is at 100: 6 dB down; at 0 every sample is 0.
TEST_F(SettingsProgramTest, AWavRunAtVolume50Is6DbBelowOneAt100AndAt0Silent) {
  const std::vector<int16_t> full = Sound(kTwoSeconds, "full");
  const std::vector<int16_t> half = Sound(kTwoSeconds, "half", " --volume 50");
  const std::vector<int16_t> none = Sound(kTwoSeconds, "none", " --volume 0");
  ASSERT_GE(full.size(), 2 * kSecond);
  ASSERT_EQ(half.size(), full.size());
  ASSERT_EQ(none.size(), full.size());
  for (size_t i = 0; i < full.size(); ++i) {
    ASSERT_EQ(half[i], full[i] / 2) << i;
    ASSERT_EQ(none[i], 0) << i;
  }
  const double fullRms = Rms(full, kSecond / 4, full.size());
  ASSERT_GT(fullRms, 100.0) << "the intro's tune plays";
  EXPECT_NEAR(20 * std::log10(Rms(half, kSecond / 4, half.size()) / fullRms), -6.02, 0.05);
}

// F9 in a script turns the sound down from that moment, F10 up again; from 0, F10 brings the
// tune back where it is.
TEST_F(SettingsProgramTest, TheVolumeKeysChangeTheSoundFromTheMomentTheyArePressed) {
  const std::vector<int16_t> full = Sound(kTwoSeconds, "full");
  const std::vector<int16_t> stepped = Sound(
      "wait 0.5\nkey F9\nkey F9\nkey F9\nkey F9\nkey F9\nwait 0.5\nkey F10\nkey F10\n"
      "key F10\nkey F10\nkey F10\nkey F10\nwait 1\n",
      "stepped", " --volume 0");
  ASSERT_EQ(stepped.size(), full.size());
  // Pressed at 0.5 s and 1 s of the clock, each taking effect from its own millisecond.
  for (size_t i = 0; i < kSecond; ++i) ASSERT_EQ(stepped[i], 0) << i;
  for (size_t i = kSecond; i < full.size(); ++i) {
    ASSERT_EQ(stepped[i], full[i] * 60 / 100) << i;
  }
}

// A headless run neither reads the player's settings nor writes them, even when a script
// presses the keys that change them.
TEST_F(SettingsProgramTest, AHeadlessRunLeavesThePlayersSettingsFileAlone) {
  const std::vector<int16_t> plain = Sound(kTwoSeconds + std::string("key F9\nkey F11\n"), "plain");
  const std::string players = "# mine\nvolume = 0\nmute = yes\n";
  dir_.Write("cfg/tidewolf/tidewolf.conf", players);
  const std::vector<int16_t> again = Sound(kTwoSeconds + std::string("key F9\nkey F11\n"), "again");
  EXPECT_EQ(again, plain);
  EXPECT_EQ(test::ReadFile(PlayersFile()), players);
  EXPECT_FALSE(fs::exists(dir_ / "home/.config"));
}

// --config names the file a headless run reads and writes: its volume is heard, a key's change
// is written, and the command line's volume wins for the run without being written.
TEST_F(SettingsProgramTest, ANamedSettingsFileIsReadAndWrittenAndTheCommandLineWins) {
  const std::vector<int16_t> full = Sound(kTwoSeconds, "full");
  dir_.Write("mine.conf", "# my volume\nvolume = 50\n");
  const std::vector<int16_t> half = Sound(kTwoSeconds, "half", " --config mine.conf");
  ASSERT_EQ(half.size(), full.size());
  for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(half[i], full[i] / 2) << i;
  EXPECT_EQ(test::ReadFile(dir_ / "mine.conf"), "# my volume\nvolume = 50\n")
      << "nothing changed: nothing written";

  EXPECT_EQ(Sound(kTwoSeconds, "won", " --config mine.conf --volume 100"), full);
  EXPECT_EQ(test::ReadFile(dir_ / "mine.conf"), "# my volume\nvolume = 50\n");

  Sound(kTwoSeconds + std::string("key F11\n"), "muted", " --config mine.conf --volume 100");
  const std::string written = test::ReadFile(dir_ / "mine.conf");
  EXPECT_TRUE(written.starts_with("# my volume\nvolume = 50\n")) << written;
  EXPECT_NE(written.find("\nmute = yes\n"), std::string::npos) << written;
  const std::vector<int16_t> silent = Sound(kTwoSeconds, "silent", " --config mine.conf");
  EXPECT_EQ(silent, std::vector<int16_t>(full.size(), 0)) << "the mute was remembered";
}

TEST_F(SettingsProgramTest, ABadSettingsFileIsNamedAndTheRunGoesOn) {
  dir_.Write("bad.conf", "volume = 500\nshade = 3\n\x01\x02\n");
  const std::vector<int16_t> full = Sound(kTwoSeconds, "full");
  EXPECT_EQ(Sound(kTwoSeconds, "bad", " --config bad.conf"), full);
  const std::string err = test::ReadFile(dir_ / "stderr.txt");
  EXPECT_NE(err.find("bad.conf: line 1: bad value '500' for volume"), std::string::npos) << err;
  EXPECT_NE(err.find("bad.conf: line 2: unknown setting 'shade'"), std::string::npos) << err;
  EXPECT_NE(err.find("bad.conf: line 3: '\x3f\x3f' is not a \"key = value\" line"),
            std::string::npos)
      << err;
}

// --music gm plays the tune through the SoundFont: another sound, heard; a SoundFont that does
// not load is said once and the FM chip plays, exactly as without it.
TEST_F(SettingsProgramTest, GeneralMidiPlaysThroughTheSoundFontAndFallsBackToTheFmChip) {
  const std::vector<int16_t> fm = Sound(kTwoSeconds, "fm");
  const std::vector<int16_t> gm =
      Sound(kTwoSeconds, "gm", " --music gm --soundfont /usr/share/sounds/sf2/TimGM6mb.sf2");
  ASSERT_EQ(gm.size(), fm.size());
  EXPECT_NE(gm, fm);
  EXPECT_GT(Rms(gm, kSecond / 4, gm.size()), 100.0);
  EXPECT_EQ(Sound(kTwoSeconds, "gm2", " --soundfont /usr/share/sounds/sf2/TimGM6mb.sf2"), gm)
      << "a SoundFont named is for General MIDI, and the run repeats exactly";

  dir_.Write("bad.sf2", "not a SoundFont");
  EXPECT_EQ(Sound(kTwoSeconds, "bad", " --music gm --soundfont bad.sf2"), fm);
  const std::string err = test::ReadFile(dir_ / "stderr.txt");
  EXPECT_EQ(err,
            "tidewolf: no General MIDI music (bad.sf2 is not a SoundFont FluidSynth can "
            "load); the music plays on the FM chip\n");

  dir_.Write("gm.conf", "music = gm\nsoundfont = /usr/share/sounds/sf2/TimGM6mb.sf2\n");
  EXPECT_EQ(Sound(kTwoSeconds, "conf", " --config gm.conf"), gm);
  EXPECT_EQ(Sound(kTwoSeconds, "overruled", " --config gm.conf --music fm"), fm);
}

struct BadLine {
  const char* arguments;
  const char* message;
};

TEST_F(SettingsProgramTest, TheSettingsOptionsAreListedAndABadOneIsRefused) {
  const RunResult help = Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option :
       {"--fullscreen", "--window WxH", "--volume N", "--config FILE", "F9:", "F10:", "Ctrl+F10"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  dir_.Write("run.script", "wait 1\n");
  const std::vector<BadLine> bad = {
      {"--headless --script run.script --volume 101",
       "--volume needs a whole number from 0 to 100"},
      {"--headless --script run.script --volume", "--volume needs a whole number from 0 to 100"},
      {"--headless --script run.script --volume 5 --volume 6", "--volume is given twice"},
      {"--window 100x100", "--window needs a size WIDTHxHEIGHT of at least 320x200"},
      {"--window 800x600 --fullscreen", "--fullscreen and --window go alone"},
      {"--music midi", "--music needs fm or gm"},
      {"--soundfont", "--soundfont needs a file"},
      {"--headless --script run.script --fullscreen", "--fullscreen works only in the window"},
      {"--headless --script run.script --window 800x600", "--window works only in the window"},
      {"--headless --script run.script --config run.script",
       "--config run.script is the script: it would be written over"},
  };
  for (const BadLine& line : bad) {
    const RunResult r = Run(line.arguments);
    EXPECT_EQ(r.exitCode, 2) << line.arguments;
    EXPECT_TRUE(r.err.starts_with(std::string("tidewolf: ") + line.message + "\n"))
        << line.arguments << ": " << r.err;
  }
  EXPECT_EQ(test::ReadFile(dir_ / "run.script"), "wait 1\n");
}

}  // namespace
}  // namespace tw
