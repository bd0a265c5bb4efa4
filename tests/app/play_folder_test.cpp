// Choosing the folder the game plays in, and keeping the player's folder up to date.
#include "app/play_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tw {
namespace {

// Each test gets a fresh tree under the temporary folder: installed data in build/data, an empty
// "elsewhere" to serve as the current folder, and XDG_DATA_HOME pointed inside the tree so that
// the player's real folder is never touched. Tests pass the current folder and the program's path
// as arguments, then check the returned folder and the files copied. TearDown restores the
// variable and removes the tree.
class PlayFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; tests within one process
    // reuse the name, so leftovers are cleared first.
    root_ = fs::temp_directory_path() / ("tidewolf-folders-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "build" / "data");
    fs::create_directories(root_ / "elsewhere");
    Write(root_ / "build" / "data" / "help.vq!", "help v1");
    Write(root_ / "build" / "data" / "game.vq!", "fresh quest");
    Write(root_ / "build" / "data" / "map.bmp", "map");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    savedXdg_ = xdg ? xdg : "";
    // Unset and empty both save as "", so this flag tells TearDown which of the two to restore.
    hadXdg_ = xdg != nullptr;
    ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  }
  void TearDown() override {
    if (hadXdg_) {
      ::setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(root_);
  }
  // Replaces the whole file but creates no folders: the parent must exist, or nothing is written
  // and no error is raised.
  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as "", so a missing copy shows up as a failed comparison.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Only a path: no program is put there, as the lookup needs just its location.
  fs::path Exe() const { return root_ / "build" / "tidewolf"; }
  fs::path Player() const { return root_ / "xdg" / "tidewolf"; }

  fs::path root_;
  std::string savedXdg_;
  bool hadXdg_ = false;
};

TEST_F(PlayFolderTest, AFolderWithTheGamesFilesIsPlayedIn) {
  // Empty on purpose: the name alone decides, not the contents.
  Write(root_ / "elsewhere" / "sub-all.v#q", "");
  EXPECT_TRUE(HoldsGameFiles(root_ / "elsewhere"));
  EXPECT_EQ(ChoosePlayFolder(root_ / "elsewhere", Exe()), root_ / "elsewhere");
  EXPECT_FALSE(fs::exists(Player()));
}

TEST_F(PlayFolderTest, OnlyThePictureFileMakesAFolderAGameFolder) {
  // A map or a saved quest of one's own, or a folder with the picture file's name, is not it.
  for (const char* name : {"map.bmp", "game.vq!", "help.vq!", "sub.v~q", "subsong.sng"}) {
    Write(root_ / "elsewhere" / name, "");
  }
  // A folder of that name must not count. It is removed further down because a file cannot be
  // written over it.
  fs::create_directories(root_ / "elsewhere" / "sub-all.v#q");
  EXPECT_FALSE(HoldsGameFiles(root_ / "elsewhere"));
  EXPECT_EQ(ChoosePlayFolder(root_ / "elsewhere", Exe()), Player());
  fs::remove(root_ / "elsewhere" / "sub-all.v#q");
  Write(root_ / "elsewhere" / "sub-all.v#q", "");
  EXPECT_TRUE(HoldsGameFiles(root_ / "elsewhere"));
}

TEST_F(PlayFolderTest, OtherwiseThePlayersFolderIsFilledFromTheInstalledData) {
  EXPECT_FALSE(HoldsGameFiles(root_ / "elsewhere"));
  EXPECT_EQ(ChoosePlayFolder(root_ / "elsewhere", Exe()), Player());
  EXPECT_EQ(Read(Player() / "help.vq!"), "help v1");
  EXPECT_EQ(Read(Player() / "game.vq!"), "fresh quest");
  EXPECT_EQ(Read(Player() / "map.bmp"), "map");
}

TEST_F(PlayFolderTest, ARebuildUpdatesTheDataButNeverTheSavedQuest) {
  ChoosePlayFolder(root_ / "elsewhere", Exe());
  Write(Player() / "game.vq!", "my quest");
  // The new text differs in length too, 15 bytes against 7, so the change shows even if both
  // writes get the same timestamp.
  Write(root_ / "build" / "data" / "help.vq!", "help v2, longer");
  Write(root_ / "build" / "data" / "game.vq!", "another fresh quest");
  ChoosePlayFolder(root_ / "elsewhere", Exe());
  EXPECT_EQ(Read(Player() / "help.vq!"), "help v2, longer");
  EXPECT_EQ(Read(Player() / "game.vq!"), "my quest");
  fs::remove(Player() / "game.vq!");
  ChoosePlayFolder(root_ / "elsewhere", Exe());
  EXPECT_EQ(Read(Player() / "game.vq!"), "another fresh quest") << "copied when absent";
}

// Names in another letter case count: the picture file makes a game folder, and the player's
// saved quest keeps the fresh one out.
TEST_F(PlayFolderTest, TheGamesFilesCountInAnyLetterCase) {
  Write(root_ / "elsewhere" / "SUB-ALL.V#Q", "");
  EXPECT_TRUE(HoldsGameFiles(root_ / "elsewhere"));
  fs::create_directories(Player());
  Write(Player() / "GAME.VQ!", "my quest");
  // "other" is never created, so a current folder that does not exist is covered as well.
  ChoosePlayFolder(root_ / "other", Exe());
  // Holds only on a case-sensitive file system, where the two spellings are separate files.
  EXPECT_FALSE(fs::exists(Player() / "game.vq!"));
  EXPECT_EQ(Read(Player() / "GAME.VQ!"), "my quest");
}

TEST_F(PlayFolderTest, InstalledDataIsFoundInTheBuildTreeOrUnderShare) {
  EXPECT_EQ(InstalledDataFolder(Exe()), root_ / "build" / "data");
  fs::create_directories(root_ / "usr" / "bin");
  fs::create_directories(root_ / "usr" / "share" / "tidewolf");
  // From usr/bin the lookup goes up one level and down into share/tidewolf.
  EXPECT_EQ(InstalledDataFolder(root_ / "usr" / "bin" / "tidewolf"),
            root_ / "usr" / "share" / "tidewolf");
  EXPECT_EQ(InstalledDataFolder(root_ / "elsewhere" / "tidewolf"), std::nullopt);
}

TEST_F(PlayFolderTest, WithoutInstalledDataTheCurrentFolderStays) {
  EXPECT_EQ(ChoosePlayFolder(root_ / "elsewhere", root_ / "elsewhere" / "tidewolf"),
            root_ / "elsewhere");
}

TEST_F(PlayFolderTest, AnUnwritablePlayerFolderFallsBackToTheCurrentOne) {
  // A plain file at this path makes creating xdg/tidewolf fail even for root, whom permission bits
  // would not stop.
  Write(root_ / "xdg", "a file where the folder should be");
  EXPECT_EQ(ChoosePlayFolder(root_ / "elsewhere", Exe()), root_ / "elsewhere");
}

}  // namespace
}  // namespace tw
