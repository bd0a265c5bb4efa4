// The game's own look in a scripted run of the built program with the built data files: the
// credits, the large shaded initials, the title picture and its menu.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/host_test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class LookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::directory_entry& e : fs::directory_iterator(TW_DATA_DIR)) {
      fs::copy_file(e.path(), dir_.path() / e.path().filename());
    }
    // Songs are not needed to look at the screens; without them start-up would print warnings.
    for (const char* song : {"iraq.sng", "seasong.sng", "subsong.sng"}) dir_.Write(song, "");
  }
  int Run(const std::string& script) {
    dir_.Write("look.script", script);
    const std::string command = "cd '" + dir_.path().string() +
                                "' && '" TW_PROGRAM
                                "' --headless --script look.script >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  test::PngContents Shot(const std::string& name) {
    std::optional<test::PngContents> png = test::ReadPng(dir_ / name);
    EXPECT_TRUE(png.has_value()) << name;
    return png.value_or(test::PngContents{});
  }
  // Pixels in the rectangle whose index lies in [lo, hi].
  static int Count(const test::PngContents& p, int x1, int y1, int x2, int y2, int lo, int hi) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        const int v = p.pixels[static_cast<size_t>(y * p.width + x)];
        n += v >= lo && v <= hi;
      }
    }
    return n;
  }

  test::TempDir dir_;
};

TEST_F(LookTest, TheCreditsTheInitialsTheTitleAndItsMenu) {
  ASSERT_EQ(Run("wait 5.2\nshot credits.png\nkey Enter\nwait 0.3\nshot title.png\n"), 0);

  const test::PngContents credits = Shot("credits.png");
  ASSERT_EQ(credits.width, 320);
  // The shaded style: colour 124 plus its gradient, and the shadow 62 above it.
  EXPECT_GT(Count(credits, 0, 30, 319, 52, 124, 130), 150) << "Vandel \\ Orrisk Productions";
  EXPECT_GT(Count(credits, 0, 130, 319, 152, 124, 130), 80) << "Proudly Present";
  EXPECT_GT(Count(credits, 40, 60, 260, 130, 154, 166), 1500) << "the large initials V\\O";
  EXPECT_GT(Count(credits, 40, 60, 260, 130, 216, 216), 20) << "their shadow";

  const test::PngContents title = Shot("title.png");
  int distinct = 0;
  for (int c = 0; c < 256; ++c) distinct += Count(title, 0, 0, 319, 197, c, c) > 0;
  EXPECT_GT(distinct, 60) << "a full picture in its own palette";
  // Each menu line: its three colours, in the menu zone only.
  for (int y : {117, 142, 167}) {
    for (int colour : {26, 27, 28}) {
      EXPECT_GT(Count(title, 96, y, 240, y + 12, colour, colour), 15) << y << " " << colour;
    }
  }
}

TEST_F(LookTest, InvulnerabilityIsAnnouncedOverTheTitle) {
  ASSERT_EQ(Run("wait 5.2\nkey Enter\nwait 0.3\nshot before.png\nkey Alt+V\nwait 0.2\n"
                "shot after.png\n"),
            0);
  const test::PngContents before = Shot("before.png");
  const test::PngContents after = Shot("after.png");
  EXPECT_GT(Count(after, 0, 125, 319, 150, 28, 28) - Count(before, 0, 125, 319, 150, 28, 28), 150);
}

}  // namespace
}  // namespace tw
