// The data folder: bounded reads of regular files only, and writes that replace a file whole.
#include "base/data_folder.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Every test gets a fresh directory under the system's temporary folder and checks DataFolder
// against it. The helpers set up files and look at results with standard streams and
// std::filesystem, so the evidence does not pass through the class under test. Reads come back as
// optional bytes, which keeps an empty file apart from a missing one. Writes are judged by their
// return value, by the contents of the file and by the full list of names left in the directory.
class DataFolderTest : public ::testing::Test {
 protected:
  DataFolderTest() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs that run at the same time apart; the counter does so for
    // fixtures within one process.
    dir_ = fs::temp_directory_path() /
           ("tidewolf-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Files left under the same name by an earlier process would spoil the tests that compare the
    // whole list of names.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~DataFolderTest() override {
    std::error_code ignored;
    // The overload with an error code reports a failure without throwing it, and an exception
    // leaving a destructor would end the program. Links are removed themselves, not followed to
    // their targets.
    fs::remove_all(dir_, ignored);
  }

  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Contents(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      names.push_back(e.path().filename().string());
    }
    // A directory iterator gives its entries in no fixed order, so they are sorted to compare with
    // a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  }

  fs::path dir_;
};

TEST_F(DataFolderTest, ReadsAtMostTheBoundOfARegularFile) {
  Put("map.bmp", "0123456789");
  Put("empty", "");
  const DataFolder folder(dir_);
  // The bounds go above, exactly to and below the ten bytes in the file. A bound of 0 still gives
  // a present but empty result, not nullopt.
  EXPECT_EQ(folder.Read("map.bmp", 100), Bytes("0123456789"));
  EXPECT_EQ(folder.Read("map.bmp", 10), Bytes("0123456789"));
  EXPECT_EQ(folder.Read("map.bmp", 4), Bytes("0123"));
  EXPECT_EQ(folder.Read("map.bmp", 0), Bytes(""));
  EXPECT_EQ(folder.Read("empty", 100), Bytes(""));
  EXPECT_TRUE(folder.HasRegularFile("map.bmp"));
  EXPECT_TRUE(folder.HasRegularFile("empty"));
  EXPECT_EQ(folder.Path(), dir_);
}

TEST_F(DataFolderTest, ABoundLargerThanMemoryReadsOnlyWhatIsThere) {
  Put("small", "abc");
  // Setting aside SIZE_MAX bytes up front would fail, so the buffer has to follow what is actually
  // read.
  EXPECT_EQ(DataFolder(dir_).Read("small", SIZE_MAX), Bytes("abc"));
}

TEST_F(DataFolderTest, FollowsALinkToARegularFile) {
  Put("real", "xyz");
  fs::create_symlink(dir_ / "real", dir_ / "link");
  EXPECT_EQ(DataFolder(dir_).Read("link", 10), Bytes("xyz"));
  EXPECT_TRUE(DataFolder(dir_).HasRegularFile("link"));
}

// Each of these has a data file's name but is no regular file, so it reads as missing. The pipe
// has no writer: a blocking open would wait for ever.
TEST_F(DataFolderTest, AnythingButARegularFileReadsAsMissing) {
  fs::create_directory(dir_ / "folder");
  fs::create_symlink("/dev/zero", dir_ / "zeros");
  fs::create_symlink("/dev/null", dir_ / "null");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  Put("real", "x");
  const DataFolder folder(dir_);
  // "folder/../real" leads to a regular file that exists, so it must be refused for its name.
  // Joining "/etc/passwd" to a path with "/" drops the folder altogether, because an absolute
  // right side replaces the left.
  for (const char* name : {"absent", "folder", "zeros", "null", "dangling", "pipe", "", ".", "..",
                           "../real", "folder/../real", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(folder.Read(name, 1 << 20), std::nullopt);
    EXPECT_FALSE(folder.HasRegularFile(name));
  }
}

// A game given no folder reads nothing, not even from the current folder.
TEST_F(DataFolderTest, NoFolderHoldsNothing) {
  Put("map.bmp", "x");
  const fs::path previous = fs::current_path();
  // With the current folder moved here, a bare "map.bmp" would open a real file, so nullopt shows
  // that the name was not tried on its own.
  fs::current_path(dir_);
  const DataFolder none;
  EXPECT_EQ(none.Read("map.bmp", 10), std::nullopt);
  EXPECT_FALSE(none.HasRegularFile("map.bmp"));
  EXPECT_FALSE(none.WriteWhole("game.vq!", Bytes("quest")));
  // The current folder belongs to the whole process, so it is put back before the fixture deletes
  // this one.
  fs::current_path(previous);
  EXPECT_EQ(Names(), std::vector<std::string>{"map.bmp"});
}

// A file that stats as regular but fails to read (this process's own memory at address 0).
TEST_F(DataFolderTest, AReadErrorReadsAsUnreadable) {
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem here";
  fs::create_symlink("/proc/self/mem", dir_ / "broken");
  EXPECT_EQ(DataFolder(dir_).Read("broken", 100), std::nullopt);
}

TEST_F(DataFolderTest, WriteWholeCreatesAndReplaces) {
  const DataFolder folder(dir_);
  ASSERT_TRUE(folder.WriteWhole("game.vq!", Bytes("first")));
  EXPECT_EQ(Contents("game.vq!"), "first");
  ASSERT_TRUE(folder.WriteWhole("game.vq!", Bytes("second, longer")));
  EXPECT_EQ(Contents("game.vq!"), "second, longer");
  // Writing no bytes leaves an empty file in place of the old one; it does not remove it.
  ASSERT_TRUE(folder.WriteWhole("game.vq!", Bytes("")));
  EXPECT_EQ(Contents("game.vq!"), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"game.vq!"});
}

// Whatever step fails, the old file stays as it was and no temporary file is left behind.
TEST_F(DataFolderTest, AFailedWriteLeavesTheOldFile) {
  using Step = DataFolder::WriteStep;
  for (Step step : {Step::Create, Step::Write, Step::Flush, Step::Close, Step::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    Put("game.vq!", "old quest");
    // A new folder object each round keeps one step's failure from carrying over to the next.
    DataFolder folder(dir_);
    folder.FailWritesAt(step);
    EXPECT_FALSE(folder.WriteWhole("game.vq!", Bytes("new quest, half written")));
    EXPECT_EQ(Contents("game.vq!"), "old quest");
    EXPECT_EQ(Names(), std::vector<std::string>{"game.vq!"});
  }
}

TEST_F(DataFolderTest, AWriteThatTheSystemRefusesLeavesNothing) {
  fs::create_directory(dir_ / "game.vq!");
  Put("keep", "k");
  const DataFolder folder(dir_);
  EXPECT_FALSE(folder.WriteWhole("game.vq!", Bytes("quest")));  // a folder is in the way
  EXPECT_TRUE(fs::is_directory(dir_ / "game.vq!"));
  EXPECT_FALSE(folder.WriteWhole("../escape", Bytes("quest")));
  EXPECT_FALSE(folder.WriteWhole("", Bytes("quest")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"game.vq!", "keep"}));
  EXPECT_FALSE(DataFolder(dir_ / "absent").WriteWhole("game.vq!", Bytes("quest")));
  // The refused "../escape" would have landed beside the test's directory, where Names() cannot
  // see it.
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape"));
}

// The names differ from the game's in letter case only: each is found, read and replaced under
// the name the folder holds; of two such names the exact one comes first, then byte order.
TEST_F(DataFolderTest, NamesAreFoundWithoutRegardToLetterCase) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    std::string asked;
    std::optional<std::string> found;
  };
  const std::vector<Case> cases = {
      {{{"IRAQ.SNG", "song"}}, "iraq.sng", "IRAQ.SNG"},
      {{{"iraq.sng", "song"}}, "IRAQ.sng", "iraq.sng"},
      {{{"Iraq.Sng", "a"}, {"iraq.sng", "b"}, {"IRAQ.SNG", "c"}}, "iraq.sng", "iraq.sng"},
      {{{"Iraq.Sng", "a"}, {"IRAQ.SNG", "c"}}, "iraq.sng", "IRAQ.SNG"},
      {{{"iraq.snga", "x"}, {"iraq.sn", "y"}}, "iraq.sng", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked + " among " + c.files.front().first);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& [name, text] : c.files) Put(name, text);
    const DataFolder folder(dir_);
    EXPECT_EQ(folder.NameInFolder(c.asked), c.found);
    EXPECT_EQ(folder.HasRegularFile(c.asked), c.found.has_value());
    if (!c.found) {
      EXPECT_EQ(folder.Read(c.asked, 100), std::nullopt);
      continue;
    }
    EXPECT_EQ(folder.Read(c.asked, 100), Bytes(Contents(*c.found)));
    const std::vector<std::string> before = Names();
    ASSERT_TRUE(folder.WriteWhole(c.asked, Bytes("replaced")));
    EXPECT_EQ(Contents(*c.found), "replaced");
    EXPECT_EQ(Names(), before) << "no second file beside the one found";
  }
}

// A folder in the exact name's place does not hide a regular file whose name differs in case.
TEST_F(DataFolderTest, OnlyRegularFilesAreMatchedWithoutRegardToCase) {
  fs::create_directory(dir_ / "map.bmp");
  fs::create_directory(dir_ / "MAP.BMP");
  EXPECT_EQ(DataFolder(dir_).NameInFolder("map.bmp"), std::nullopt);
  Put("Map.bmp", "m");
  EXPECT_EQ(DataFolder(dir_).NameInFolder("map.bmp"), "Map.bmp");
}

// Where the game gets the same process id at every start, the temporaries an earlier, killed
// game left under that id are in its way; so is a name the random draw has already given.
TEST_F(DataFolderTest, NoLeftoverTemporaryBlocksASave) {
  for (int i = 0; i < 100; ++i) {
    Put(".game.vq!.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(i), "old");
  }
  Put(".game.vq!.tmp-0000000000000007", "taken");
  DataFolder folder(dir_);
  std::vector<uint64_t> draws = {7, 7, 8};
  folder.NameTemporariesFrom([&draws] {
    const uint64_t next = draws.front();
    draws.erase(draws.begin());
    return next;
  });
  ASSERT_TRUE(folder.WriteWhole("game.vq!", Bytes("quest")));
  EXPECT_EQ(Contents("game.vq!"), "quest");
  EXPECT_TRUE(draws.empty()) << "the taken name was drawn twice, then a fresh one";
  EXPECT_EQ(Names().size(), 102u) << "young leftovers stay: another game may be writing them";
  EXPECT_TRUE(DataFolder(dir_).WriteWhole("game.vq!", Bytes("again")));
  EXPECT_EQ(Contents("game.vq!"), "again");
}

// A save removes the temporaries of killed saves of the same file: old, and locked by no one. A
// young one, or an old one a running game holds locked, is kept, and so is anything else.
TEST_F(DataFolderTest, ASaveRemovesTheLeftoversOfKilledSaves) {
  const auto age = [this](const std::string& name, int seconds) {
    fs::last_write_time(dir_ / name,
                        fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
  };
  for (const char* name : {".game.vq!.tmp-41-0", ".game.vq!.tmp-00000000deadbeef",
                           ".GAME.VQ!.tmp-9-3", ".game.vq!.tmp-young", ".game.vq!.tmp-held",
                           ".map.bmp.tmp-5-0", "game.vq!.tmp-5-0", "notes"}) {
    Put(name, "x");
    age(name, DataFolder::kLeftoverSeconds + 30);
  }
  age(".game.vq!.tmp-young", DataFolder::kLeftoverSeconds - 30);
  const int held = ::open((dir_ / ".game.vq!.tmp-held").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_TRUE(DataFolder(dir_).WriteWhole("game.vq!", Bytes("quest")));
  ::close(held);
  EXPECT_EQ(Names(), (std::vector<std::string>{".game.vq!.tmp-held", ".game.vq!.tmp-young",
                                               ".map.bmp.tmp-5-0", "game.vq!", "game.vq!.tmp-5-0",
                                               "notes"}));
}

}  // namespace
}  // namespace tw
