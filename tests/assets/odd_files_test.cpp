// Data files that are not what they seem: a folder, a device or a pipe with no writer in place of
// a file the game reads, or a file far larger than its format. The start-up check counts only
// regular files; every reader takes the odd ones as missing, never hangs, throws or reads
// without limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "assets/font.h"
#include "assets/pictures.h"
#include "fake_host.h"
#include "game/game.h"
#include "input/events.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

enum class Odd { Missing, Folder, Device, Pipe, Huge };

const char* NameOf(Odd odd) {
  switch (odd) {
    case Odd::Missing:
      return "missing";
    case Odd::Folder:
      return "a folder";
    case Odd::Device:
      return "a device";
    case Odd::Pipe:
      return "a pipe with no writer";
    case Odd::Huge:
      return "a 1 TiB file of zeros";
  }
  return "?";
}

// Puts something odd in the place of the named file (the huge file is sparse: it takes no disk).
void MakeOdd(const fs::path& path, Odd odd) {
  fs::remove_all(path);
  switch (odd) {
    case Odd::Missing:
      return;
    case Odd::Folder:
      fs::create_directory(path);
      return;
    case Odd::Device:
      fs::create_symlink("/dev/zero", path);
      return;
    case Odd::Pipe:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      return;
    case Odd::Huge:
      std::ofstream(path, std::ios::binary).close();
      fs::resize_file(path, uintmax_t{1} << 40);
      return;
  }
}

// A folder, a device or a pipe is "not found"; a regular file of any size is there, and read as
// far as its reader reads (zeros are no map).
TEST(OddFilesTest, TheStartUpCheckCountsOnlyRegularFiles) {
  for (Odd odd : {Odd::Folder, Odd::Device, Odd::Pipe, Odd::Huge}) {
    SCOPED_TRACE(NameOf(odd));
    test::PlayFolder folder{test::PlayFolder::Files::Built};
    MakeOdd(folder.path() / "map.bmp", odd);
    FakeHost host;
    Game g{host, folder.Data()};
    for (size_t i = 1; i <= kRequiredFileCount; ++i) {
      g.state.requiredFiles[i] = RequiredFile{kRequiredFileNames[i - 1], false, false};
    }
    host.Type('k');
    bool ended = false;
    try {
      CheckFiles(g);
    } catch (const ProgramEnd& e) {
      ended = true;
      EXPECT_EQ(e.exitCode, 1);
    }
    EXPECT_EQ(g.state.requiredFiles[4].missing, odd != Odd::Huge);
    EXPECT_EQ(g.state.requiredFiles[4].damaged, odd == Odd::Huge);
    EXPECT_TRUE(ended);
  }
}

struct Reader {
  const char* file;
  std::function<void(Game&)> read;
};

// Each reader with each odd file draws what it draws with the file missing, or (for the huge
// file of zeros, read only as far as its format goes) what zeros draw; and it returns.
TEST(OddFilesTest, EveryReaderTakesAnOddFileAsMissing) {
  const Reader readers[] = {
      {"basefont.dat",
       [](Game& g) {
         LoadFont(g);
         DrawFontText(g, 10, 40, 500, 0, "Abc", 15);
       }},
      {"sub-all.v#q", [](Game& g) { DrawPicture(g, kControlRoomPicture); }},
      {"sub.v~q", [](Game& g) { ShowTitlePicture(g); }},
      {"map.bmp", [](Game& g) { DrawWorldMap(g); }},
      {"help.vq!",
       [](Game& g) {
         static_cast<FakeHost&>(g.host).Type('k');
         ShowHelp(g);
       }},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.file);
    test::PlayFolder missingFolder{test::PlayFolder::Files::Built};
    MakeOdd(missingFolder.path() / reader.file, Odd::Missing);
    FakeHost missingHost;
    Game missing{missingHost, missingFolder.Data()};
    reader.read(missing);
    for (Odd odd : {Odd::Folder, Odd::Device, Odd::Pipe, Odd::Huge}) {
      SCOPED_TRACE(NameOf(odd));
      test::PlayFolder folder{test::PlayFolder::Files::Built};
      MakeOdd(folder.path() / reader.file, odd);
      FakeHost host;
      Game g{host, folder.Data()};
      EXPECT_NO_THROW(reader.read(g));
      if (odd == Odd::Huge) continue;
      EXPECT_EQ(g.screen.pages, missing.screen.pages);
      EXPECT_EQ(g.screen.palette, missing.screen.palette);
    }
  }
}

}  // namespace
}  // namespace tw
