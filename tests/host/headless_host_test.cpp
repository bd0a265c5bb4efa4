// The headless host: its virtual clock, the timing of script commands, and its picture dumps.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "display/screen.h"
#include "host/host.h"
#include "host/script.h"
#include "host_test_files.h"

namespace tw {
namespace {

class HeadlessHostTest : public ::testing::Test {
 protected:
  std::unique_ptr<Host> Start(const std::string& script, bool pointer = true) {
    HeadlessOptions options;
    options.scriptPath = dir_.Write("script.txt", script);
    options.pointerPresent = pointer;
    std::unique_ptr<Host> host = MakeHeadlessHost(options);
    host->AttachScreen(&screen_);
    return host;
  }

  // Passes until the host asks to quit; the count, capped so a fault cannot hang the test.
  static int PassesUntilQuit(Host& host) {
    int passes = 0;
    while (!host.QuitRequested() && passes < 1'000'000) {
      host.Pass();
      ++passes;
    }
    return passes;
  }

  test::TempDir dir_;
  Screen screen_;
};

TEST_F(HeadlessHostTest, EachPassIsOneMillisecond) {
  std::unique_ptr<Host> host = Start("wait 1\n");
  EXPECT_EQ(host->Millis(), 0u);
  const double startOfDay = host->TimeOfDay();
  for (int i = 0; i < 1000; ++i) host->Pass();
  EXPECT_EQ(host->Millis(), 1000u);
  EXPECT_DOUBLE_EQ(host->TimeOfDay() - startOfDay, 1.0);
  EXPECT_FALSE(host->QuitRequested().has_value());
  host->Pass();  // the wait is over and the script has nothing more
  EXPECT_EQ(host->QuitRequested(), 0);
}

TEST_F(HeadlessHostTest, CommandsBeforeAWaitTakeNoTime) {
  std::unique_ptr<Host> host = Start("key a\nkey b\nwait 0.005\nkey c\n");
  EXPECT_FALSE(host->NextKey().has_value()) << "nothing happens before the first pass";
  host->Pass();
  EXPECT_EQ(host->NextKey()->character, 'a');
  EXPECT_EQ(host->NextKey()->character, 'b');
  EXPECT_FALSE(host->NextKey().has_value());
  for (int pass = 2; pass <= 5; ++pass) {
    host->Pass();
    EXPECT_FALSE(host->NextKey().has_value()) << "pass " << pass;
  }
  host->Pass();
  EXPECT_EQ(host->NextKey()->character, 'c');
  EXPECT_EQ(host->Millis(), 6u);
}

// An idle pass moves the clock straight to the next command's time or to the caller's (a
// second on at most), never past either, so the commands still run at their own milliseconds.
TEST_F(HeadlessHostTest, AnIdlePassJumpsToTheNextCommandOrTheCallersTime) {
  std::unique_ptr<Host> host = Start("wait 1\nkey a\nwait 2\n");
  struct Step {
    uint64_t until;
    uint64_t millisAfter;
    bool key;
  };
  const Step steps[] = {
      {500, 1, false},            // the first commands are due: a plain pass
      {500, 500, false},          // to the caller's time
      {5000, 1001, true},         // to the key's time, the key taken in that pass
      {1002, 1002, false},        // nothing to skip
      {UINT64_MAX, 2002, false},  // a second at most
      {UINT64_MAX, 3001, false},  // to the end of the script
  };
  for (const Step& step : steps) {
    host->IdlePass(step.until);
    EXPECT_EQ(host->Millis(), step.millisAfter) << "until " << step.until;
    EXPECT_EQ(host->NextKey().has_value(), step.key) << "until " << step.until;
  }
  EXPECT_EQ(host->QuitRequested(), 0);
}

// F11 and F12 belong to the host, as in the window: the game never reads them, and F12 writes
// a screenshot of what the screen shows into the screenshot folder.
TEST_F(HeadlessHostTest, F12TakesAScreenshotAndF11IsTheHostsOwn) {
  HeadlessOptions options;
  options.scriptPath = dir_.Write("script.txt", "key F12\nkey F11\nkey a\nwait 0.1\n");
  options.screenshotFolder = dir_.path();
  std::unique_ptr<Host> host = MakeHeadlessHost(options);
  host->AttachScreen(&screen_);
  host->Pass();
  EXPECT_EQ(host->NextKey()->character, 'a');
  EXPECT_FALSE(host->NextKey().has_value());
  int shots = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
    if (e.path().extension() == ".png") {
      ++shots;
      const std::optional<test::PngContents> png = test::ReadPng(e.path());
      ASSERT_TRUE(png.has_value());
      EXPECT_EQ(png->width, 320);
    }
  }
  EXPECT_EQ(shots, 1);
}

TEST_F(HeadlessHostTest, ClickHoldsTheButtonForATenthOfASecond) {
  std::unique_ptr<Host> host = Start("click 10.5 20\nwait 1\n");
  int passesHeld = 0;
  PointerSample atPress;
  while (!host->QuitRequested() && host->Millis() < 2000) {
    host->Pass();
    if (host->Pointer().left) {
      if (passesHeld == 0) atPress = host->Pointer();
      ++passesHeld;
    }
  }
  EXPECT_EQ(passesHeld, 100);
  EXPECT_EQ(atPress.x, 21);
  EXPECT_EQ(atPress.y, 20);
  EXPECT_EQ(host->QuitRequested(), 0);
}

TEST_F(HeadlessHostTest, ButtonsAndPointerFollowTheScript) {
  std::unique_ptr<Host> host = Start("move 5 6\npress right\nwait 0.002\nrelease right\n", false);
  EXPECT_FALSE(host->HasPointer());
  host->Pass();
  EXPECT_TRUE(host->Pointer().right);
  EXPECT_EQ(host->Pointer().x, 10);
  host->Pass();
  host->Pass();
  EXPECT_FALSE(host->Pointer().right);
  host->WarpPointer(900, -3);
  EXPECT_EQ(host->Pointer().x, 639);
  EXPECT_EQ(host->Pointer().y, 0);
}

TEST_F(HeadlessHostTest, TwoRunsOfOneScriptAgree) {
  std::unique_ptr<Host> first = Start("wait 0.3\n");
  std::unique_ptr<Host> second = Start("wait 0.3\n");
  EXPECT_EQ(PassesUntilQuit(*first), PassesUntilQuit(*second));
  EXPECT_EQ(first->TimeOfDay(), second->TimeOfDay());
}

TEST_F(HeadlessHostTest, ShotWritesTheScreenIndicesAndTextWritesTheGrid) {
  screen_.pages[0][0] = 200;
  screen_.pages[0][319 + 199 * 320] = 7;
  LocateText(screen_, 2, 3);
  PrintText(screen_, "Ahoy", false);
  LocateText(screen_, 3, 1);
  PrintText(screen_, "\n", false);  // a control byte must not split a row
  LocateText(screen_, 4, 1);
  PrintText(screen_, "Engine Controls", false);
  FillBox(screen_, 0, 24, 319, 31, 0);  // row 4 cleared by drawing, not by text
  FillBox(screen_, 40, 8, 42, 9, 26);   // a mark over the "y" of "Ahoy"
  std::unique_ptr<Host> host = Start("shot " + (dir_ / "pic.png").string() + "\ntext " +
                                     (dir_ / "grid.txt").string() + "\n");
  PassesUntilQuit(*host);
  EXPECT_EQ(host->QuitRequested(), 0);

  std::optional<test::PngContents> png = test::ReadPng(dir_ / "pic.png");
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->pixels, screen_.pages[0]);

  std::vector<std::string> lines = test::ReadLines(dir_ / "grid.txt");
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "  Aho") << "a cell drawn over shows nothing";
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "") << "text no longer on the screen";
}

TEST_F(HeadlessHostTest, ADumpThatCannotBeWrittenStopsTheRunWithCode2) {
  for (const std::string command : {"shot", "text"}) {
    std::unique_ptr<Host> host =
        Start(command + " " + (dir_ / "no-such-folder" / "x").string() + "\nkey a\n");
    testing::internal::CaptureStderr();
    host->Pass();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(host->QuitRequested(), 2) << command;
    EXPECT_NE(err.find("script.txt:1: cannot write"), std::string::npos) << err;
    host->Pass();
    EXPECT_FALSE(host->NextKey().has_value()) << "the run stopped at the failed " << command;
  }
}

TEST_F(HeadlessHostTest, ABadScriptStopsTheHostBeingMade) {
  HeadlessOptions options;
  options.scriptPath = dir_.Write("bad.txt", "wait 1\nkey Nope\n");
  try {
    MakeHeadlessHost(options);
    ADD_FAILURE() << "made a host from a bad script";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 2);
  }
}

// The driver's limits hold for the pointer the host reports: a script's move past them stops
// at them, as a warp does.
TEST_F(HeadlessHostTest, ThePointerKeepsToTheDriversLimits) {
  std::unique_ptr<Host> host = Start("move 319.5 199\nwait 0.01\nmove 0 0\nwait 0.01\n");
  host->LimitPointer({1, 1, 630, 196});
  host->Pass();
  EXPECT_EQ(host->Pointer().x, 630);
  EXPECT_EQ(host->Pointer().y, 196);
  for (int pass = 0; pass < 20; ++pass) host->Pass();
  EXPECT_EQ(host->Pointer().x, 1);
  EXPECT_EQ(host->Pointer().y, 1);
  host->WarpPointer(639, 0);
  EXPECT_EQ(host->Pointer().x, 630);
  EXPECT_EQ(host->Pointer().y, 1);
}

}  // namespace
}  // namespace tw
