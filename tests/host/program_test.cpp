// The built program in a headless run: exit codes, its picture dump and its text dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "display/palette.h"
#include "host_test_files.h"

namespace tw {
namespace {

using test::RunResult;

class ProgramTest : public ::testing::Test {
 protected:
  RunResult Run(const std::string& arguments, const std::string& launcher = "") {
    return test::RunProgram(dir_, arguments, launcher);
  }

  // Replaces run.script on every call. The extra arguments are appended as they stand, so they
  // must begin with a space, as " --no-mouse" does.
  RunResult RunScript(const std::string& script, const std::string& extra = "") {
    dir_.Write("run.script", script);
    return Run("--headless --script run.script" + extra);
  }

  test::TempDir dir_;
};

// The game's files as built, but those left out.
void WriteGameFiles(const test::TempDir& dir, const std::vector<std::string>& leaveOut) {
  // copy_file without options throws when the target exists, so the folder must not hold these
  // names yet. A name in leaveOut that matches no file has no effect.
  for (const std::filesystem::directory_entry& e :
       std::filesystem::directory_iterator(TW_DATA_DIR)) {
    const std::string name = e.path().filename().string();
    if (std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end()) continue;
    std::filesystem::copy_file(e.path(), dir / name);
  }
}

// A plain text search, not a JSON parser: it takes the first match and reads up to the next comma
// or line end, so a string keeps its quotes and a value holding a comma would be cut. In
// {"programState": "Intro", the key is found at 1, the value starts at 17 and seven characters are
// returned. An absent field gives an empty string.
std::string Field(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  size_t at = json.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  return json.substr(at, json.find_first_of(",\n", at) - at);
}

TEST_F(ProgramTest, MissingFilesAreListedInOrderThenAKeyEndsTheRunWithCodeOne) {
  // Left out in the opposite order to the one expected below, so the report's order cannot come
  // from this list. The dumps are taken while the message waits for its key; never.json comes
  // after the key and would exist only if the run went on.
  WriteGameFiles(dir_, {"map.bmp", "help.vq!"});
  const RunResult run = RunScript(
      "wait 0.5\n"
      "shot missing.png\n"
      "text missing.txt\n"
      "state missing.json\n"
      "key a\n"
      "wait 5\n"
      "state never.json\n");
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "never.json")) << "the key ended the run";

  const std::string closing =
      "Tidewolf cannot currently execute. Make sure you have all files and\n"
      "that they are in the same and current directory. Hit any key to leave.\n";
  // Standard error has one line more than the screen: the folder that was searched. The text dump
  // below goes from the names straight to the blank row and the closing message.
  EXPECT_EQ(run.err, "help.vq! not found!\nmap.bmp not found!\n(the files were looked for in " +
                         dir_.path().string() + ")\n\n" + closing);

  std::vector<std::string> lines = test::ReadLines(dir_ / "missing.txt");
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "help.vq! not found!");
  EXPECT_EQ(lines[1], "map.bmp not found!");
  EXPECT_EQ(lines[2], "");
  // 40 columns a row: the long lines wrap.
  EXPECT_EQ(lines[3], "Tidewolf cannot currently execute. Make");
  // The row above holds 39 characters, and " sure" would take it past 40, so the break falls
  // between words. This row ends early because the message has its own line break there.
  EXPECT_EQ(lines[4], "sure you have all files and");
  EXPECT_EQ(Field(test::ReadFile(dir_ / "missing.json"), "programState"), "\"Starting\"");

  std::optional<test::PngContents> png = test::ReadPng(dir_ / "missing.png");
  ASSERT_TRUE(png.has_value());
  ASSERT_EQ(png->palette.size(), 256u);
  for (size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(png->palette[i].green, Expand6To8(kDefaultPalette256[i].g)) << i;
  }
  int ink = 0;
  for (uint8_t p : png->pixels) {
    // The picture must hold raw indices, with 0 as background and 15 as text; any other value
    // stops the test at once. int{p} makes a failure print a number instead of a character.
    ASSERT_TRUE(p == 0 || p == 15) << int{p};
    ink += p == 15;
  }
  EXPECT_GT(ink, 100) << "the text is in the picture, pixel values as in screen memory";
}

// Describe uses these values as array indices, so its names must keep this order.
enum class Damage { Missing, Empty, Truncated, Garbage };

struct DamagedFile {
  std::string name;
  Damage damage;
};

std::string Describe(const DamagedFile& c) {
  const char* damages[] = {"missing", "empty", "truncated", "garbage"};
  return c.name + " " + damages[static_cast<int>(c.damage)];
}

// The built file as damaged: cut to its first half, or as many bytes of noise.
std::string Damaged(const std::string& built, Damage damage) {
  // Half is rounded down. The noise has the built file's length, so its size alone does not give
  // it away, and the fixed seed produces the same bytes on every run. Missing has no branch here
  // and would yield noise; the caller writes no file for it.
  if (damage == Damage::Truncated) return built.substr(0, built.size() / 2);
  if (damage == Damage::Empty) return "";
  std::mt19937 noise(17);
  std::string garbage(built.size(), '\0');
  for (char& c : garbage) c = static_cast<char>(noise() & 0xff);
  return garbage;
}

// Every file the game reads, missing or damaged in each way: the check names it, on the same
// screen as a missing file, and a key ends the run with code 1. The songs only warn, and the
// saved quest is judged when it is continued: they only need to be there.
TEST_F(ProgramTest, EveryDataFileMissingOrDamagedIsNamedAndEndsTheRunWithCodeOne) {
  // Six missing files and five files damaged in three ways make 21 runs. game.vq! appears only as
  // missing, since its contents are not judged at startup.
  std::vector<DamagedFile> cases;
  for (const char* name :
       {"sub-all.v#q", "game.vq!", "help.vq!", "map.bmp", "sub.v~q", "basefont.dat"}) {
    cases.push_back({name, Damage::Missing});
  }
  for (const char* name : {"sub-all.v#q", "help.vq!", "map.bmp", "sub.v~q", "basefont.dat"}) {
    for (Damage damage : {Damage::Empty, Damage::Truncated, Damage::Garbage}) {
      cases.push_back({name, damage});
    }
  }
  const std::string closing =
      "Tidewolf cannot currently execute. Make sure you have all files and\n"
      "that they are in the same and current directory. Hit any key to leave.\n";
  for (const DamagedFile& c : cases) {
    SCOPED_TRACE(Describe(c));
    // The folder is emptied for each case: WriteGameFiles cannot copy over existing files, and a
    // check.txt or never.json from the previous run would be taken for this one's.
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      std::filesystem::remove_all(e.path());
    }
    WriteGameFiles(dir_, {});
    // Read before the removal, because the damaged version is made from these bytes.
    const std::string built = test::ReadFile(dir_ / c.name);
    std::filesystem::remove(dir_ / c.name);
    if (c.damage != Damage::Missing) dir_.Write(c.name, Damaged(built, c.damage));
    const RunResult run =
        RunScript("wait 0.5\ntext check.txt\nstate check.json\nkey a\nwait 5\nstate never.json\n");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "never.json")) << "the key ended the run";
    const std::string named =
        c.name + (c.damage == Damage::Missing ? " not found!" : " is damaged");
    EXPECT_EQ(run.err, named + "\n(the files were looked for in " + dir_.path().string() + ")\n\n" +
                           closing);
    const std::vector<std::string> lines = test::ReadLines(dir_ / "check.txt");
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], named);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Tidewolf cannot currently execute. Make");
    EXPECT_EQ(Field(test::ReadFile(dir_ / "check.json"), "programState"), "\"Starting\"");
  }
}

// The folder's names may differ from the game's in letter case: every file is found.
TEST_F(ProgramTest, FilesNamedInAnotherLetterCaseAreFound) {
  for (const std::filesystem::directory_entry& e :
       std::filesystem::directory_iterator(TW_DATA_DIR)) {
    std::string upper = e.path().filename().string();
    // toupper is undefined for negative values, so a char that may be signed goes through unsigned
    // char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::filesystem::copy_file(e.path(), dir_ / upper);
  }
  const RunResult run = RunScript("wait 0.5\nstate intro.json\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Field(test::ReadFile(dir_ / "intro.json"), "programState"), "\"Intro\"");
}

TEST_F(ProgramTest, WithEveryFileNothingIsPrintedBeforeTheIntro) {
  WriteGameFiles(dir_, {});
  const RunResult run = RunScript("wait 0.5\ntext intro.txt\nstate intro.json\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const std::string& line : test::ReadLines(dir_ / "intro.txt")) EXPECT_EQ(line, "");
  EXPECT_EQ(Field(test::ReadFile(dir_ / "intro.json"), "programState"), "\"Intro\"");
}

TEST_F(ProgramTest, AMissingSongIsOnlyAWarning) {
  WriteGameFiles(dir_, {"iraq.sng"});
  const RunResult run = RunScript("wait 0.5\ntext intro.txt\nstate intro.json\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // These are exactly 40 characters, cut inside "any", while the closing message of the
  // missing-file screen breaks between words. Standard error gets the sentence whole.
  EXPECT_EQ(test::ReadLines(dir_ / "intro.txt")[0],
            "Song file not found, you will not hear a");  // the line wraps at 40 columns
  EXPECT_EQ(run.err, "Song file not found, you will not hear any music\n");
  EXPECT_EQ(Field(test::ReadFile(dir_ / "intro.json"), "programState"), "\"Intro\"");
}

TEST_F(ProgramTest, EscapeOnTheTitleScreenEndsTheProgramAtOnce) {
  WriteGameFiles(dir_, {});
  // The exit code alone would prove nothing, since a script that reaches its end also gives 0. The
  // late shot tells the two apart: it is written only if Escape did not end the run.
  const RunResult run =
      RunScript("wait 6\nkey Enter\nwait 0.5\nkey Escape\nwait 10\nshot never.png\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "never.png")) << "the run ended at Escape";
}

TEST_F(ProgramTest, NoMouseEndsWithTheMessageAndCodeOne) {
  WriteGameFiles(dir_, {});
  const RunResult run = RunScript("wait 10\nshot never.png\n", " --no-mouse");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "Have you just awakened from a 10 year coma or are\n"
            "you just too cheap to spring for a mouse?\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "never.png"));
}

// A window nobody can see would wait for ever for a key: with no display the window program
// says so and ends at once. The bound tells an answer from a hang on a busy machine; how fast it
// answers (well under 2 s) is measured by hand, not asserted.
TEST_F(ProgramTest, WithoutADisplayTheWindowProgramEndsAtOnceWithCodeOne) {
  WriteGameFiles(dir_, {});
  const std::string home = dir_.path().string();
  // One run has no DISPLAY at all, the other names a display that is not expected to exist. Both
  // fit the same place in the env command, after its other -u options and before the HOME
  // assignment.
  for (const std::string display : {"-u DISPLAY", "DISPLAY=:1999"}) {
    // SDL_VIDEODRIVER is cleared so that a driver chosen in the caller's environment cannot stand
    // in for a display. HOME and XDG_DATA_HOME point into the test folder, which keeps the user's
    // own files out of the run.
    const RunResult run =
        Run("", "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY " + display + " HOME='" + home +
                    "' XDG_DATA_HOME='" + home + "' timeout 20");
    EXPECT_EQ(run.exitCode, 1) << display << " (124: still running after 20 s)";
    EXPECT_NE(run.err.find("tidewolf: no display: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("; use --headless for scripted runs\n"), std::string::npos) << run.err;
  }
}

// Neither needs a display or the game's files: both answer and end.
TEST_F(ProgramTest, HelpAndVersionAnswerOnStandardOutputAndEndWithCodeZero) {
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
  // Repeating --help is accepted, unlike --seed or --script, which are refused when given twice.
  for (const std::string arguments : {"--help", "--headless --help", "--help --mute --help"}) {
    const RunResult help = Run(arguments, noDisplay);
    EXPECT_EQ(help.exitCode, 0) << arguments << ": " << help.err;
    EXPECT_EQ(help.err, "") << arguments;
    const std::vector<std::string> lines = test::ReadLines(dir_ / "stdout.txt");
    ASSERT_GE(lines.size(), 8u) << help.out;
    EXPECT_TRUE(lines[1].starts_with("usage: tidewolf [--seed N] [--mute]")) << lines[1];
    EXPECT_NE(lines[3].find("play in a window"), std::string::npos) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("       tidewolf --headless --script FILE")) << lines[4];
    EXPECT_NE(lines[7].find("a scripted run without a window"), std::string::npos) << lines[7];
    for (const char* option :
         {"--no-mouse", "--wav FILE", "--seed N", "--mute", "--version", "--fullscreen",
          "--window WxH", "--volume N", "--config FILE", "--music fm|gm", "--soundfont FILE"}) {
      // The line break and two spaces before the name, and the space after it, tie the match to
      // the option's own entry. Without them "--seed N" would already be found in the usage line.
      EXPECT_NE(help.out.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    }
  }
  const RunResult version = Run("--version", noDisplay);
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, "tidewolf " TW_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

struct BadRun {
  std::string script;
  std::string message;
};

TEST_F(ProgramTest, ABadScriptExitsWithCode2AndItsLine) {
  const std::vector<BadRun> cases = {
      {"wait 1\n# fine so far\nfly away\n", "run.script:3: unknown command 'fly'"},
      {"key Alt+\n", "run.script:1: unknown key"},
      {"shot no/such/folder/x.png\n", "run.script:1: cannot write"},
      {"text no/such/folder/x.txt\n", "run.script:1: cannot write"},
      {"state no/such/folder/x.json\n", "run.script:1: cannot write"},
  };
  for (const BadRun& c : cases) {
    const RunResult run = RunScript(c.script);
    EXPECT_EQ(run.exitCode, 2) << c.script;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Called through Run because RunScript would pass run.script, which exists by now.
  const RunResult missing = Run("--headless --script nowhere.script");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("nowhere.script: cannot open"), std::string::npos) << missing.err;
}

TEST_F(ProgramTest, BadArgumentsPrintUsageAndExitWithCode2) {
  // A valid script, so that each refusal below comes from the arguments and not from the script.
  dir_.Write("ok.script", "wait 0\n");
  for (const std::string arguments :
       {"--bogus", "--headless", "--script ok.script", "--no-mouse", "--seed",
        "--seed x --headless --script ok.script", "--seed 1.5 --headless --script ok.script",
        "--headless --script"}) {
    const RunResult run = Run(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.err.find("usage: tidewolf"), std::string::npos) << arguments << ": " << run.err;
  }
}

// The message is the complete first line with its line break, because the test expects the usage
// text directly after it.
struct BadLine {
  std::string arguments;
  std::string message;
};

// Lines the program cannot play as they stand: each says what is wrong, with the usage, and
// exits with code 2 before anything is written; the script is left as it was.
TEST_F(ProgramTest, AnOutputOverAnInputAndOtherBadLinesAreRefusedWithTheReason) {
  const std::string script = "wait 0\n";
  dir_.Write("rec.script", script);
  dir_.Write("other.script", script);
  // Four ways to name one file: its own name, a path through sub, a symbolic link and a hard link.
  // Comparing path text misses the last three, and resolving links still leaves hard.script
  // looking like a separate file. The folder sub must exist for ./sub/../rec.script to resolve.
  std::filesystem::create_symlink(dir_ / "rec.script", dir_ / "link.script");
  std::filesystem::create_hard_link(dir_ / "rec.script", dir_ / "hard.script");
  std::filesystem::create_directory(dir_ / "sub");
  const std::vector<BadLine> cases = {
      {"--headless --script rec.script --record rec.script",
       "tidewolf: --record rec.script is the script: it would be written over\n"},
      {"--headless --script rec.script --wav ./sub/../rec.script",
       "tidewolf: --wav ./sub/../rec.script is the script: it would be written over\n"},
      {"--headless --script link.script --record rec.script",
       "tidewolf: --record rec.script is the script: it would be written over\n"},
      {"--headless --script rec.script --wav hard.script",
       "tidewolf: --wav hard.script is the script: it would be written over\n"},
      {"--headless --script rec.script --record out.txt --wav ./out.txt",
       "tidewolf: --record out.txt and --wav ./out.txt name the same file\n"},
      {"--headless --script rec.script --script other.script",
       "tidewolf: --script is given twice\n"},
      {"--seed 1 --seed 2", "tidewolf: --seed is given twice\n"},
      {"--version extra", "tidewolf: unknown argument 'extra'\n"},
      {"--help --bogus", "tidewolf: unknown argument '--bogus'\n"},
      {"--help --version", "tidewolf: --help and --version go alone\n"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.arguments);
    const RunResult run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.starts_with(c.message + "usage: tidewolf")) << run.err;
    EXPECT_EQ(run.out, "");
    // Checked after every case, since merely opening the script for writing would already have
    // emptied it.
    EXPECT_EQ(test::ReadFile(dir_ / "rec.script"), script);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.txt"));
  }
}

// A run in the game's folder writes no output over one of the game's files.
TEST_F(ProgramTest, AnOutputOverAGameFileIsRefused) {
  WriteGameFiles(dir_, {});
  dir_.Write("run.script", "wait 0\n");
  // The contents are compared as well as the exit code, because a refusal that came after the file
  // was opened would still have destroyed it.
  const std::string saved = test::ReadFile(dir_ / "game.vq!");
  for (const std::string output : {"--record game.vq!", "--wav ./map.bmp"}) {
    SCOPED_TRACE(output);
    const RunResult run = Run("--headless --script run.script " + output);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("is the game's file"), std::string::npos) << run.err;
  }
  EXPECT_EQ(test::ReadFile(dir_ / "game.vq!"), saved);
  EXPECT_EQ(test::ReadFile(dir_ / "map.bmp"), test::ReadFile(TW_DATA_DIR "/map.bmp"));
}

}  // namespace
}  // namespace tw
