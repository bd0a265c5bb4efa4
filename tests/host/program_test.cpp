// The built program in a headless run: exit codes, its picture dump and its text dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/palette.h"
#include "host_test_files.h"

namespace tw {
namespace {

struct RunResult {
  int exitCode = -1;
  std::string err;
};

class ProgramTest : public ::testing::Test {
 protected:
  // Runs the program in the temporary folder with these arguments (already shell-safe).
  RunResult Run(const std::string& arguments) {
    const std::string errPath = (dir_ / "stderr.txt").string();
    const std::string command = "cd '" + dir_.path().string() + "' && '" TW_PROGRAM "' " +
                                arguments + " </dev/null >/dev/null 2>'" + errPath + "'";
    const int status = std::system(command.c_str());
    RunResult result;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.err = test::ReadFile(errPath);
    return result;
  }

  RunResult RunScript(const std::string& script, const std::string& extra = "") {
    dir_.Write("run.script", script);
    return Run("--headless --script run.script" + extra);
  }

  test::TempDir dir_;
};

TEST_F(ProgramTest, AScriptedRunDumpsTheColourGridAndItsTitle) {
  const RunResult run = RunScript(
      "# the demo screen, dumped at once\n"
      "move 160 100\n"
      "shot grid.png\n"
      "text grid.txt\n"
      "wait 0.05\n",
      " --seed 7");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::optional<test::PngContents> png = test::ReadPng(dir_ / "grid.png");
  ASSERT_TRUE(png.has_value());
  ASSERT_EQ(png->width, 320);
  ASSERT_EQ(png->height, 200);
  ASSERT_EQ(png->palette.size(), 256u);
  for (size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(png->palette[i].green, Expand6To8(kDefaultPalette256[i].g)) << i;
  }
  // The demo's grid: 16 x 16 cells of 13 x 11 pixels from (56, 12), colour = row * 16 + column.
  for (int colour = 0; colour < 256; ++colour) {
    const int x = 56 + (colour % 16) * 13 + 6;
    const int y = 12 + (colour / 16) * 11 + 5;
    EXPECT_EQ(png->pixels[static_cast<size_t>(y * 320 + x)], colour);
  }
  EXPECT_EQ(png->pixels[static_cast<size_t>(100 * 320 + 5)], 0) << "no pointer in the dump";

  std::vector<std::string> lines = test::ReadLines(dir_ / "grid.txt");
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], std::string(16, ' ') + "Tidewolf");
}

TEST_F(ProgramTest, EscapeEndsTheDemoAndNoMouseIsAccepted) {
  const RunResult run = RunScript("key Escape\nwait 10\nshot never.png\n", " --no-mouse");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "never.png")) << "the run ended at Escape";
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
  };
  for (const BadRun& c : cases) {
    const RunResult run = RunScript(c.script);
    EXPECT_EQ(run.exitCode, 2) << c.script;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  const RunResult missing = Run("--headless --script nowhere.script");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("nowhere.script: cannot open"), std::string::npos) << missing.err;
}

TEST_F(ProgramTest, BadArgumentsPrintUsageAndExitWithCode2) {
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

}  // namespace
}  // namespace tw
