// The settings file: each key read, what a file gets wrong named and left at its default, the
// file written back with its own lines kept, the command line winning for one run, and the
// file on disk read and written as the program does.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "case_names.h"
#include "host/host_test_files.h"

namespace tw {
namespace {

// Each case's first string goes to the test::Case base; text is a whole settings file, and
// expected holds all the host settings, so the untouched keys are checked too.
struct KeyCase : test::Case<KeyCase> {
  const char* text;
  HostSettings expected;
};

// Starts from the defaults and applies one change, so a case spells out only what differs. The
// parameter is a plain function pointer, which means the lambdas passed in cannot capture
// anything.
HostSettings With(void (*change)(HostSettings&)) {
  HostSettings s;
  change(s);
  return s;
}

class SettingsKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SettingsKeyTest, EachKeyIsReadAndNothingElseChanges) {
  std::vector<std::string> problems;
  EXPECT_EQ(ReadSettings(GetParam().text, problems).host, GetParam().expected);
  // The message after << is evaluated only when the check fails, and then the vector has an
  // element, so front() is never called on an empty one.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Between them the cases fix the tolerant side of the parser: blanks around key and value, a
// trailing \r, a missing last newline, and a comment that is indented and holds an equals sign. A
// repeated key is no problem: 20 then 30 gives 30. The size 320x200 is the smallest taken; the
// table of bad lines below has 319x200 refused.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsKeyTest,
    ::testing::Values(
        KeyCase{"fullscreen yes", "fullscreen = yes\n",
                With([](HostSettings& s) { s.fullscreen = true; })},
        KeyCase{"fullscreen true without blanks", "fullscreen=true",
                With([](HostSettings& s) { s.fullscreen = true; })},
        KeyCase{"window", "  window =  1280x960  \r\n",
                With([](HostSettings& s) { s.windowWidth = 1280, s.windowHeight = 960; })},
        KeyCase{"smallest window", "window = 320x200",
                With([](HostSettings& s) { s.windowWidth = 320, s.windowHeight = 200; })},
        KeyCase{"mute on", "mute = On", With([](HostSettings& s) { s.muted = true; })},
        KeyCase{"volume 0", "volume = 0", With([](HostSettings& s) { s.volume = 0; })},
        KeyCase{"volume 55 after comments",
                "# my settings\n\n   # indented comment = 3\nvolume = 55\n",
                With([](HostSettings& s) { s.volume = 55; })},
        KeyCase{"the later of two lines wins", "volume = 20\nvolume = 30\n",
                With([](HostSettings& s) { s.volume = 30; })},
        KeyCase{"an empty file", "", HostSettings{}}),
    test::CaseNames());

// Here text is a single line without its newline, because the test puts it between two good lines;
// problem is compared whole, not by its beginning.
struct ProblemCase : test::Case<ProblemCase> {
  const char* text;
  const char* problem;  // the one message
};

class SettingsProblemTest : public ::testing::TestWithParam<ProblemCase> {};

// A line the program cannot take is named with its number, the setting left at its default and
// the good lines around it read.
TEST_P(SettingsProblemTest, ABadLineIsNamedAndTheSettingKeepsItsDefault) {
  const ProblemCase& c = GetParam();
  std::vector<std::string> problems;
  const Settings s =
      ReadSettings(std::string("mute = yes\n") + c.text + "\nfullscreen = yes\n", problems);
  // Stops the test here if the count is wrong, since problems[0] on the next line needs an
  // element.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], c.problem);
  HostSettings expected;
  expected.muted = true;
  expected.fullscreen = true;
  EXPECT_EQ(s.host, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsProblemTest,
    ::testing::Values(
        ProblemCase{"an unknown key", "colour = blue", "line 2: unknown setting 'colour'"},
        ProblemCase{"a key in capitals", "Volume = 50", "line 2: unknown setting 'Volume'"},
        ProblemCase{"volume above 100", "volume = 101",
                    "line 2: bad value '101' for volume (0 (silence) to 100; F9 and F10 turn it "
                    "down and up); it stays 100"},
        ProblemCase{"volume negative", "volume = -5",
                    "line 2: bad value '-5' for volume (0 (silence) to 100; F9 and F10 turn it "
                    "down and up); it stays 100"},
        ProblemCase{"volume with a fraction", "volume = 50.5",
                    "line 2: bad value '50.5' for volume (0 (silence) to 100; F9 and F10 turn it "
                    "down and up); it stays 100"},
        ProblemCase{"a window too small", "window = 319x200",
                    "line 2: bad value '319x200' for window (the window's size in pixels, "
                    "WIDTHxHEIGHT (at least 320x200)); it stays 960x720"},
        ProblemCase{"a window without its height", "window = 800x",
                    "line 2: bad value '800x' for window (the window's size in pixels, "
                    "WIDTHxHEIGHT (at least 320x200)); it stays 960x720"},
        ProblemCase{"a window of huge numbers", "window = 99999999999x5",
                    "line 2: bad value '99999999999x5' for window (the window's size in pixels, "
                    "WIDTHxHEIGHT (at least 320x200)); it stays 960x720"},
        ProblemCase{"an empty value", "mute =",
                    "line 2: bad value '' for mute (start without sound (yes) or with it (no); "
                    "F11 switches); it stays yes"},
        ProblemCase{"no equals sign", "fullscreen",
                    "line 2: 'fullscreen' is not a \"key = value\" line"},
        ProblemCase{"bytes that are no text", "\x01\xff\x7f=\x80",
                    "line 2: unknown setting '\x3f\x3f\x3f'"}),
    test::CaseNames());

// The music's keys: the device and the SoundFont's path, taken as it stands (blanks inside it
// too), or empty for the folder's own.
TEST(SettingsTest, TheMusicDeviceAndItsSoundFontAreRead) {
  std::vector<std::string> problems;
  // The blank inside "My Fonts" belongs to the path, while the one before the newline is trimmed.
  Settings s = ReadSettings("music = gm\nsoundfont = /home/me/My Fonts/big.sf2 \n", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.music, MusicDevice::Gm);
  EXPECT_EQ(s.soundFont, "/home/me/My Fonts/big.sf2");
  EXPECT_EQ(s.host, HostSettings{});
  // An empty value is valid for this key, unlike for mute, where it is reported as bad.
  s = ReadSettings("music = fm\nsoundfont =\n", problems);
  EXPECT_EQ(s.music, MusicDevice::Fm);
  EXPECT_EQ(s.soundFont, "");
  // The device's name must be in lower case, although mute takes "On". The refused value leaves
  // the default, Fm.
  s = ReadSettings("music = GM\n", problems);
  EXPECT_EQ(s.music, MusicDevice::Fm);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].starts_with("line 1: bad value 'GM' for music")) << problems[0];

  Settings gm;
  gm.music = MusicDevice::Gm;
  const std::string text = WriteSettings("", gm);
  // The newline on each side of the searched text makes it match a whole line, not a part of a
  // longer one or of a comment.
  EXPECT_NE(text.find("\nmusic = gm\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nsoundfont =\n"), std::string::npos) << text;
  // Only the SoundFont is overridden, so the device must still come from the settings passed in.
  SettingsOverrides line;
  line.soundFont = "x.sf2";
  EXPECT_EQ(WithOverrides(gm, line).soundFont, "x.sf2");
  EXPECT_EQ(WithOverrides(gm, line).music, MusicDevice::Gm);
}

TEST(SettingsTest, AFileOfGarbageNamesItsFirstTwentyLinesAndStopsNoOne) {
  std::string garbage;
  for (int i = 0; i < 500; ++i) garbage += "garbage line " + std::to_string(i) + "\n";
  std::vector<std::string> problems;
  EXPECT_EQ(ReadSettings(garbage, problems), Settings{});
  ASSERT_EQ(problems.size(), 21u);
  EXPECT_EQ(problems.back(), "more lines are wrong; the rest are not named");
}

// Written back, the player's comments and the keys this program does not know stay where they
// were; the values of its own keys are the settings'; the keys missing come after.
TEST(SettingsTest, WritingKeepsThePlayersLinesAndSetsOnlyItsOwnKeys) {
  Settings s;
  s.host.volume = 40;
  s.host.fullscreen = true;
  // The old text mixes \r\n with \n and holds volume twice, the second time with a value out of
  // range.
  const std::string old =
      "# mine\r\n"
      "volume = 90\r\n"
      "colour = blue\n"
      "volume = 999\n";
  const std::string text = WriteSettings(old, s);
  // Both volume lines get the new value. The later line wins on reading, so changing only the
  // first would leave 999 to be reported as bad. The \r\n endings come out as \n.
  EXPECT_TRUE(text.starts_with("# mine\nvolume = 40\ncolour = blue\nvolume = 40\n")) << text;
  EXPECT_NE(text.find("\nfullscreen = yes\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nwindow = 960x720\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nmute = no\n"), std::string::npos) << text;
  std::vector<std::string> problems;
  EXPECT_EQ(ReadSettings(text, problems), s);
  EXPECT_EQ(problems, (std::vector<std::string>{"line 3: unknown setting 'colour'"}));
}

TEST(SettingsTest, ANewFileHoldsEveryKeyWithItsCommentAndReadsBackTheSame) {
  Settings s;
  s.host = {
      .fullscreen = false, .windowWidth = 1024, .windowHeight = 768, .muted = true, .volume = 0};
  const std::string text = WriteSettings("", s);
  EXPECT_TRUE(text.starts_with("# Tidewolf's settings")) << text;
  for (const char* line :
       {"fullscreen = no", "window = 1024x768", "mute = yes", "volume = 0", "music = fm",
        "soundfont =", "# 0 (silence) to 100; F9 and F10 turn it down and up"}) {
    EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line;
  }
  std::vector<std::string> problems;
  // The written text must survive its own reader: a help comment without its # would show up as a
  // problem here.
  EXPECT_EQ(ReadSettings(text, problems), s);
  EXPECT_TRUE(problems.empty());
}

TEST(SettingsTest, TheCommandLineWinsAndOnlyWhatThePlayerChangesIsRemembered) {
  Settings file;
  file.host.volume = 30;
  file.host.windowWidth = 800;
  file.host.windowHeight = 600;
  SettingsOverrides line;
  line.volume = 70;
  line.fullscreen = true;
  // Each setting comes from the command line if given there, otherwise from the file: volume 70
  // replaces 30, while the width stays 800.
  const HostSettings run = WithOverrides(file, line).host;
  EXPECT_EQ(run.volume, 70);
  EXPECT_TRUE(run.fullscreen);
  EXPECT_EQ(run.windowWidth, 800);
  EXPECT_FALSE(run.muted);

  // F11 in that run: the mute is remembered, the command line's volume and full screen are not.
  HostSettings after = run;
  after.muted = true;
  // Remembered takes over only what differs between its second and third arguments. The volume is
  // 70 in both, so the file's 30 stays; only the mute changed.
  const Settings remembered = Remembered(file, run, after);
  EXPECT_TRUE(remembered.host.muted);
  EXPECT_EQ(remembered.host.volume, 30);
  EXPECT_FALSE(remembered.host.fullscreen);
  // Then F9: now the volume the player set is.
  HostSettings quieter = after;
  quieter.volume = 60;
  // The comparison now starts from the state after F11. The volume went from 70 to 60, so 60
  // replaces the remembered 30. Passing the file's settings as the starting state instead would
  // count the command line's values as the player's changes.
  EXPECT_EQ(Remembered(remembered, after, quieter).host.volume, 60);
}

TEST(SettingsTest, ThePathFollowsXdgConfigHomeElseHome) {
  const test::ScopedEnv home("HOME", "/home/someone");
  {
    const test::ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(SettingsPath(), std::filesystem::path("/cfg/tidewolf/tidewolf.conf"));
  }
  // Unset, empty and relative values all count as no value, and the path falls back to .config
  // under HOME.
  for (const std::optional<std::string>& ignored :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relative/cfg")}) {
    const test::ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(SettingsPath(),
              std::filesystem::path("/home/someone/.config/tidewolf/tidewolf.conf"));
  }
  const test::ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
  const test::ScopedEnv noHome("HOME", std::nullopt);
  // With neither variable set there is no path at all, so a caller must check the result before
  // using it.
  EXPECT_FALSE(SettingsPath().has_value());
}

TEST(SettingsFileTest, AMissingFileGivesTheDefaultsAndASaveMakesItsFolder) {
  const test::TempDir dir;
  const std::filesystem::path path = dir / "deep/er/tidewolf.conf";
  // Capture starts before the constructor, which does the loading, so that a complaint about the
  // missing file would be caught as well.
  testing::internal::CaptureStderr();
  SettingsFile file(path);
  EXPECT_EQ(file.Loaded(), Settings{});
  Settings s;
  s.host.volume = 20;
  EXPECT_TRUE(file.Save(s));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // A second object reads the file afresh, which proves the values reached the disk and not just
  // the first object's memory.
  EXPECT_EQ(SettingsFile(path).Loaded(), s);
  // The temporary name must be gone after a successful save.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".new"));
}

TEST(SettingsFileTest, ABadFileIsNamedOnStandardErrorAndItsLinesSurviveTheNextSave) {
  const test::TempDir dir;
  const std::string path = dir.Write("tidewolf.conf", "# keep me\nvolume = loud\nzoom = 3\n");
  testing::internal::CaptureStderr();
  SettingsFile file(path);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(file.Loaded(), Settings{});
  EXPECT_NE(err.find("tidewolf: " + path + ": line 2: bad value 'loud' for volume"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("tidewolf: " + path + ": line 3: unknown setting 'zoom'\n"), std::string::npos)
      << err;
  // These settings start from the defaults, so the save turns "volume = loud" into "volume = 100";
  // the unknown zoom line stays as it was.
  Settings s;
  s.host.muted = true;
  ASSERT_TRUE(file.Save(s));
  const std::string text = test::ReadFile(path);
  EXPECT_TRUE(text.starts_with("# keep me\nvolume = 100\nzoom = 3\n")) << text;
  EXPECT_NE(text.find("\nmute = yes\n"), std::string::npos) << text;
}

// The file is replaced (a new one renamed over it) only when what it says changes.
TEST(SettingsFileTest, ASaveThatChangesNothingLeavesTheFileAlone) {
  const test::TempDir dir;
  const std::string path = dir.Write("tidewolf.conf", "# mine\nvolume = 30\n");
  // Identifies the file by its inode. Renaming a new file over the old one changes it, because
  // both exist at the moment of the rename; writing in place would not. The check inside is an
  // EXPECT because an ASSERT cannot be used in a function that returns a value.
  const auto fileId = [&path] {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
  };
  SettingsFile file(path);
  Settings s = file.Loaded();
  // This first save does change the text, since the keys missing from the two-line file are added,
  // so the inode is taken only afterwards.
  ASSERT_TRUE(file.Save(s));
  const ino_t first = fileId();  // now with every key and its comment
  ASSERT_TRUE(file.Save(s));
  EXPECT_EQ(fileId(), first);
  s.host.volume = 40;
  ASSERT_TRUE(file.Save(s));
  const ino_t second = fileId();
  EXPECT_NE(second, first);
  ASSERT_TRUE(file.Save(s));
  EXPECT_EQ(fileId(), second);
  EXPECT_EQ(SettingsFile(path).Loaded(), s);
}

// A file that cannot be written costs the remembering, once said, and nothing else.
TEST(SettingsFileTest, AnUnwritableFileIsSaidOnceAndNeverStopsTheGame) {
  const test::TempDir dir;
  dir.Write("file", "");
  // A regular file in the folder's place makes the write fail whatever the user's rights, where a
  // read-only folder would not stop root.
  SettingsFile file(dir / "file/tidewolf.conf");  // its folder is a file
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file.Save(Settings{}));
  // The second save must still report failure to its caller, though the message on standard error
  // is not repeated.
  EXPECT_FALSE(file.Save(Settings{}));
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "tidewolf: cannot write the settings to " + (dir / "file/tidewolf.conf").string() + "\n");
}

}  // namespace
}  // namespace tw
