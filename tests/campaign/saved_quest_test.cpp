// Saving and continuing a quest through the game's folder: what the file holds, a save that
// fails at any byte, and the damaged files that start a new quest instead.
#include "campaign/saved_quest.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "assets/pictures.h"
#include "base/data_folder.h"
#include "contrast.h"
#include "display/palette.h"
#include "fake_host.h"
#include "game/game.h"
#include "host/host_test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, a scripted host and a game working on that folder, so a
// saved quest never carries over from one test to another.
class SavedQuestTest : public ::testing::Test {
 protected:
  SavedQuestTest() {
    LoadNewQuestDefaults(g.state);
    host.onPass = [this](FakeHost& h) {
      // A message box that waits for input would otherwise hold the test for ever; after 20000
      // passes the host asks the game to quit.
      if (h.passes > 20000) h.quit = 1;
      const Screen& s = g.screen;
      // Row 10 is index 9 counting from zero, so its cells run from 9 * textCols up to, not
      // including, 10 * textCols. The set keeps one copy however many passes show the same row.
      messages.insert(
          std::string(s.textCells.begin() + 9 * s.textCols, s.textCells.begin() + 10 * s.textCols));
    };
  }
  // Lists every entry in the folder, so a half-written or temporary file left behind by a save
  // shows up in the comparison.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
      names.insert(e.path().filename().string());
    }
    return names;
  }
  bool Said(const std::string& text) const {
    for (const std::string& m : messages) {
      if (m.find(text) != std::string::npos) return true;
    }
    return false;
  }

  test::TempDir dir;
  FakeHost host;
  // Built from host and dir, so it must stay declared after both: members are initialised in the
  // order of declaration.
  Game g{host, DataFolder(dir.path())};
  std::set<std::string> messages;  // row 10 of the text grid, where message boxes write
};

TEST_F(SavedQuestTest, AQuestSavedInPortIsContinuedAsItWas) {
  GameState& s = g.state;
  s.cash = 48065;
  s.score = 1559;
  s.subDamage = 12;
  s.mines = 35;
  s.mapCol = 1;
  s.mapRow = 3;
  s.markerX = 41;
  s.markerY = 130;
  for (float type : {2.0f, 3.0f, 4.0f}) AddSunkShip(s, type);
  ASSERT_TRUE(SaveQuest(g));
  // The file already exists now, so this save has to replace it.
  ASSERT_TRUE(SaveQuest(g)) << "a second save in the same call";
  EXPECT_EQ(Files(), std::set<std::string>{"game.vq!"});
  // The second line puts mapRow before mapCol: row 3 and column 1 are written as 3, 1. Its last
  // number is the count of sunk ships, which follow one to a line.
  EXPECT_EQ(test::ReadFile(dir / "game.vq!"),
            " 48065  1559  10  999  10  35  2  12 \r\n"
            " 3  1  41  130  3 \r\n"
            "2\r\n3\r\n4\r\n");

  // A second game starts from the new-quest values, so the figures checked below can come only
  // from the file.
  Game later{host, DataFolder(dir.path())};
  LoadNewQuestDefaults(later.state);
  LoadQuest(later);
  const GameState& t = later.state;
  EXPECT_EQ(t.cash, 48065);
  EXPECT_EQ(t.score, 1559);
  EXPECT_EQ(t.subDamage, 12);
  EXPECT_EQ(t.mines, 35);
  EXPECT_EQ(t.mapCol, 1);
  EXPECT_EQ(t.mapRow, 3);
  EXPECT_EQ(t.markerX, 41);
  EXPECT_EQ(t.markerY, 130);
  EXPECT_EQ(t.sunkCount, 3);
  // The ships are kept from index 1 on, hence the offset of one at both ends.
  EXPECT_EQ(std::vector<float>(t.sunkList.begin() + 1, t.sunkList.begin() + 4),
            (std::vector<float>{2, 3, 4}));
  EXPECT_FALSE(Said("damaged"));
}

// A disk that fills up after n bytes, for every n short of the whole file: the save fails and
// the folder holds the old quest alone, whole.
TEST_F(SavedQuestTest, ASaveCutOffAtAnyByteLeavesTheOldQuest) {
  const std::string old = " 1  2  3  4  5  6  7  8 \r\n 1  2  3  4  0 \r\n";
  dir.Write("game.vq!", old);
  g.state.cash = 123456;
  for (float type : {1.0f, 2.0f}) AddSunkShip(g.state, type);
  const std::string whole =
      " 123456  0  10  999  10  20  2  0 \r\n 2  4  100  55  2 \r\n1\r\n2\r\n";

  // The default action of SIGXFSZ ends the process; when it is ignored, the write past the limit
  // returns an error that SaveQuest can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a signal
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The whole text is 62 bytes, so the limits run from 0 to 61 and each is at least one byte
  // short.
  for (size_t limit = 0; limit < whole.size(); ++limit) {
    rlimit cut = saved;
    // Lowers the soft limit alone; the hard limit stays, so the old value can be set again without
    // privileges.
    cut.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
    const bool savedOk = SaveQuest(g);
    // Restored before the checks, because the limit holds for the whole process and would also cut
    // off test output sent to a file.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_FALSE(savedOk) << limit;
    EXPECT_EQ(test::ReadFile(dir / "game.vq!"), old) << limit;
    EXPECT_EQ(Files(), std::set<std::string>{"game.vq!"}) << limit;
  }
  std::signal(SIGXFSZ, previous);
  // The same quest saves once the limit is lifted, which ties the failures above to the limit.
  ASSERT_TRUE(SaveQuest(g));
  EXPECT_EQ(test::ReadFile(dir / "game.vq!"), whole);
}

TEST_F(SavedQuestTest, ADamagedFileStartsANewQuestAndStaysAsItIs) {
  const std::string line1 = " 5  6  7  8  9  10  11  12 \r\n";
  const std::string tooLarge = line1 + " 1  2  3  4  0 \r\n" + std::string(1 << 20, ' ');
  const std::vector<std::string> damaged = {
      "",
      line1,                                                          // ends early
      line1 + " 1  2  3  4  2 \r\n1\r\n",                             // a ship short
      " 5  6  seven  8  9  10  11  12 \r\n 1  2  3  4  0 \r\n",       // text for a number
      line1 + " 1  2  3  4  -1 \r\n",                                 // negative count
      line1 + " 1  2  3  4  0.5 \r\n",                                // not whole
      line1 + " 1  2  3  4  10001 \r\n",                              // above 10000
      line1 + " 1  1E+08  3  4  0 \r\n",                              // a column off the map
      line1 + " .5  2  3  4  0 \r\n",                                 // between two rows
      line1 + " 1  2  320  4  0 \r\n",                                // a marker off the screen
      " 5  6  7  2147483648  9  10  11  12 \r\n 1  2  3  4  0 \r\n",  // absurd torpedoes
      " 5  6  7  8  9  10  11  1E+08 \r\n 1  2  3  4  0 \r\n",        // damage past 100
      tooLarge,
  };
  for (const std::string& text : damaged) {
    dir.Write("game.vq!", text);
    g.state.cash = 1;
    g.state.sunkCount = 0;
    messages.clear();
    LoadQuest(g);
    EXPECT_TRUE(Said("Saved quest is damaged")) << text.substr(0, 80);
    EXPECT_EQ(g.state.cash, 20000) << "the new-quest values";
    EXPECT_EQ(g.state.mapCol, 4);
    EXPECT_EQ(g.state.sunkCount, 0);
    EXPECT_EQ(test::ReadFile(dir / "game.vq!"), text) << "left as it is";
  }
}

TEST_F(SavedQuestTest, AMissingOrUnreadableFileIsTakenAsDamaged) {
  LoadQuest(g);  // no file at all
  EXPECT_TRUE(Said("Saved quest is damaged"));
  // A folder under the file's name exists but cannot be read as a file, unlike the missing file
  // above.
  fs::create_directory(dir / "game.vq!");
  messages.clear();
  g.state.cash = 1;
  LoadQuest(g);
  EXPECT_TRUE(Said("Saved quest is damaged"));
  EXPECT_EQ(g.state.cash, 20000);
}

// The message appears over the title picture, in the picture's own palette: each pixel of its
// text stands out from the box by at least 4.5 : 1.
TEST_F(SavedQuestTest, TheDamagedMessageReadsOverTheTitlePicture) {
  dir.Write("sub.v~q", test::ReadFile(fs::path(TW_DATA_DIR) / "sub.v~q"));
  ShowTitlePicture(g);
  dir.Write("game.vq!", "damaged");
  constexpr int kLeft = 50, kTop = 50, kRight = 270, kBottom = 100;
  double least = 1e9;
  int textPixels = 0;
  host.onPass = [&](FakeHost& h) {
    if (h.passes > 20000) h.quit = 1;
    const Screen& s = g.screen;
    const uint8_t* pixels = s.VisiblePixels();
    const auto at = [&](int x, int y) { return pixels[y * s.width + x]; };
    for (int x = kLeft; x <= kRight; ++x) {
      if (at(x, kTop) != 15 || at(x, kBottom) != 15) return;  // the box is not on screen
    }
    const uint8_t box = at(kLeft + 1, kTop + 1);
    for (int y = kTop + 1; y < kBottom; ++y) {
      for (int x = kLeft + 1; x < kRight; ++x) {
        if (at(x, y) == box) continue;
        ++textPixels;
        least = std::min(least, test::Contrast(s.palette[at(x, y)], s.palette[box]));
      }
    }
  };
  LoadQuest(g);
  ASSERT_GT(textPixels, 0) << "the message was seen";
  EXPECT_GE(least, 4.5);
}

}  // namespace
}  // namespace tw
