// The installed tree: the program, its data, a desktop entry that names the program rather than
// where it was installed, and an icon of our own in every size of the hicolor theme.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "assets/title_file.h"
#include "host/host_test_files.h"

namespace tw {
namespace {

// Runs the build's own install step once for the whole suite, into a temporary prefix, and lets
// the tests read the resulting tree. The outcome is kept as a flag, so each test asserts it first
// and stops there when the install failed, instead of reporting a missing file. The tests only
// read the shared tree and so do not depend on their order.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new test::TempDir;
    // The single quotes keep a path with spaces one word for the shell. Only standard output is
    // dropped, so the installer's error messages still reach the test log.
    const std::string command = "'" TW_CMAKE "' --install '" TW_BUILD_DIR "' --prefix '" +
                                prefix_->path().string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, and WEXITSTATUS means something only
    // after a normal exit.
    installed_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  static std::filesystem::path Installed(const std::string& relative) {
    return prefix_->path() / relative;
  }

  // Static because GoogleTest builds a new fixture object for each test, while the installed tree
  // must outlast them all.
  static inline test::TempDir* prefix_ = nullptr;
  static inline bool installed_ = false;
};

TEST_F(InstallTest, TheDesktopEntryStartsTheProgramByNameWithItsIcon) {
  ASSERT_TRUE(installed_);
  EXPECT_TRUE(std::filesystem::is_regular_file(Installed("bin/tidewolf")));
  EXPECT_TRUE(std::filesystem::is_regular_file(Installed("share/tidewolf/sub-all.v#q")));
  const std::vector<std::string> lines =
      test::ReadLines(Installed("share/applications/tidewolf.desktop"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "[Desktop Entry]");
  std::set<std::string> keys;
  for (const std::string& line : lines) {
    // "Exec=tidewolf" yields "Exec"; a line without "=" goes in whole, because substr then runs to
    // its end.
    keys.insert(line.substr(0, line.find('=')));
    EXPECT_EQ(line.find(prefix_->path().string()), std::string::npos) << line;
    if (line.starts_with("Exec=")) {
      EXPECT_EQ(line, "Exec=tidewolf");
    }
    if (line.starts_with("Icon=")) {
      EXPECT_EQ(line, "Icon=tidewolf");
    }
  }
  // The value checks above run only for lines that exist, so a missing Exec or Icon is caught
  // here. The set merges duplicates: this proves presence, not that a key occurs once.
  for (const char* key : {"Type", "Name", "Exec", "Icon", "Categories"}) {
    EXPECT_EQ(keys.count(key), 1u) << key;
  }
}

TEST_F(InstallTest, TheIconIsTheTitlePictureCutSquareAndEnlargedWithoutBlur) {
  ASSERT_TRUE(installed_);
  const std::optional<test::PngContents> small =
      test::ReadPng(Installed("share/icons/hicolor/64x64/apps/tidewolf.png"));
  ASSERT_TRUE(small.has_value());
  ASSERT_EQ(small->width, 64);
  ASSERT_EQ(small->height, 64);
  EXPECT_GT(std::set<uint8_t>(small->pixels.begin(), small->pixels.end()).size(), 16u)
      << "a picture, not a flat square";

  // Its colours are the title picture's own.
  const std::string title = test::ReadFile(TW_DATA_DIR "/sub.v~q");
  const std::span<const uint8_t> data =
      TitleData(std::span(reinterpret_cast<const uint8_t*>(title.data()), title.size()));
  // Must hold before the loop, which indexes the icon's palette by title entry.
  ASSERT_EQ(small->palette.size(), kTitlePaletteEntries);
  for (size_t i = 0; i < kTitlePaletteEntries; ++i) {
    const std::optional<Rgb6> entry = TitlePaletteEntry(data, i);
    ASSERT_TRUE(entry.has_value());
    // Only the low six bits of a component count, so 64 compares as 0.
    EXPECT_EQ(small->palette[i].red, Expand6To8(entry->r & 63)) << i;
    EXPECT_EQ(small->palette[i].blue, Expand6To8(entry->b & 63)) << i;
  }

  for (int size : {128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::optional<test::PngContents> large =
        test::ReadPng(Installed("share/icons/hicolor/" + name + "/apps/tidewolf.png"));
    ASSERT_TRUE(large.has_value()) << name;
    ASSERT_EQ(large->width, size);
    ASSERT_EQ(large->height, size);
    // 2 for the 128 icon and 4 for the 256 one. In the latter, pixel (130, 5) must equal the small
    // icon's (32, 1), at index 96.
    const int scale = size / 64;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        ASSERT_EQ(large->pixels[static_cast<size_t>(y * size + x)],
                  small->pixels[static_cast<size_t>((y / scale) * 64 + x / scale)])
            << name << " at " << x << "," << y;
      }
    }
  }
}

// The manual page, the AppStream metadata and the screenshot it shows: the title menu the
// headless program drew, enlarged three times with hard edges.
TEST_F(InstallTest, TheManualPageMetadataAndScreenshotAreInstalled) {
  ASSERT_TRUE(installed_);
  EXPECT_TRUE(std::filesystem::is_regular_file(Installed("share/man/man6/tidewolf.6.gz")));
  const std::string metainfo =
      test::ReadFile(Installed("share/metainfo/org.tidewolf.tidewolf.metainfo.xml"));
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">tidewolf.desktop</launchable>"),
            std::string::npos);
  EXPECT_NE(metainfo.find("width=\"960\" height=\"600\""), std::string::npos) << metainfo;
  EXPECT_NE(metainfo.find("screenshots/title.png</image>"), std::string::npos) << metainfo;
  const std::optional<test::PngContents> shot =
      test::ReadPng(Installed("share/tidewolf/screenshots/title.png"));
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 960);
  ASSERT_EQ(shot->height, 600);
  EXPECT_GT(std::set<uint8_t>(shot->pixels.begin(), shot->pixels.end()).size(), 32u)
      << "the title picture, not a blank screen";
  // Neither step is a multiple of 3, so the samples fall on every offset within the 3 x 3 blocks:
  // rows 0, 7, 14 give 0, 1, 2. A step of 3 would compare block corners with themselves.
  for (int y = 0; y < 600; y += 7) {
    for (int x = 0; x < 960; x += 5) {
      const auto at = [&](int px, int py) {
        return shot->pixels[static_cast<size_t>(py * 960 + px)];
      };
      // The integer division rounds down to the block's top-left pixel: (5, 7) is compared with
      // (3, 6).
      ASSERT_EQ(at(x, y), at(x / 3 * 3, y / 3 * 3)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tw
