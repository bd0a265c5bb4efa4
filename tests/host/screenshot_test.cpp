// The window's screenshots: into the folder the program was started in, else into the desktop's
// pictures folder, never over an earlier one.
#include "host/screenshot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host_test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Saves a tiny picture with WriteScreenshot under fixed name stamps and checks which folder and
// file name it gets, then checks separately how PicturesFolder picks a folder from the environment
// and how ScreenshotStamp is laid out. Fixed stamps make name clashes certain instead of a matter
// of timing. The fixture owns the pixels and palette that Shot points into, so a Picture from it
// is valid only while the fixture lives. Indices run from 0 to 6, so palette entry 3, set to full
// red, is really used.
class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() {
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = static_cast<uint8_t>(i % 7);
    palette_[3] = Rgb6{63, 0, 0};
  }
  Picture Shot() const { return Picture{pixels_.data(), 4, 3, palette_.data(), 256}; }

  test::TempDir dir_;
  std::array<uint8_t, 12> pixels_{};
  std::array<Rgb6, 256> palette_{};
};

TEST_F(ScreenshotTest, TheStartFolderTakesItAndALaterOneInTheSameSecondIsNumbered) {
  const fs::path pictures = dir_ / "Pictures";
  const std::optional<fs::path> first =
      WriteScreenshot(Shot(), dir_.path(), pictures, "tidewolf-20261223-201500");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, dir_ / "tidewolf-20261223-201500.png");
  const std::optional<test::PngContents> png = test::ReadPng(*first);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 4);
  EXPECT_EQ(png->height, 3);
  EXPECT_EQ(png->pixels, std::vector<uint8_t>(pixels_.begin(), pixels_.end()));
  EXPECT_EQ(png->palette[3].red, 255);

  // Numbering starts at 2 because the file without a number counts as the first. Each call has to
  // look at what is on disk, as the stamp is the same each time.
  EXPECT_EQ(WriteScreenshot(Shot(), dir_.path(), pictures, "tidewolf-20261223-201500"),
            dir_ / "tidewolf-20261223-201500-2.png");
  EXPECT_EQ(WriteScreenshot(Shot(), dir_.path(), pictures, "tidewolf-20261223-201500"),
            dir_ / "tidewolf-20261223-201500-3.png");
  EXPECT_FALSE(fs::exists(pictures)) << "the pictures folder is only made when needed";
}

TEST_F(ScreenshotTest, AStartFolderThatTakesNoFileSendsItToThePicturesFolder) {
  dir_.Write("not-a-folder", "");
  const fs::path pictures = dir_ / "home" / "Pictures";
  // A plain file, a folder that does not exist and an empty path must all be passed over. Neither
  // "home" nor "Pictures" exists at first, so the parents have to be created too.
  for (const fs::path& started : {dir_ / "not-a-folder", dir_ / "gone", fs::path()}) {
    const std::optional<fs::path> file =
        WriteScreenshot(Shot(), started, pictures, "tidewolf-20261223-201501");
    ASSERT_TRUE(file.has_value()) << started;
    EXPECT_EQ(file->parent_path(), pictures) << started;
    EXPECT_TRUE(test::ReadPng(*file).has_value());
    // Clears the name so that each start folder is tried under the same conditions.
    fs::remove(*file);
  }
  EXPECT_FALSE(fs::exists(dir_ / "gone")) << "the start folder is never made";

  // Neither takes it: nothing is written, and the caller is told.
  EXPECT_EQ(WriteScreenshot(Shot(), dir_ / "not-a-folder", dir_ / "not-a-folder" / "Pictures",
                            "tidewolf-20261223-201502"),
            std::nullopt);
  // No pictures folder is known at all, which must be an empty result and not an error.
  EXPECT_EQ(WriteScreenshot(Shot(), dir_ / "not-a-folder", std::nullopt, "x"), std::nullopt);
}

// An empty optional means the variable is unset or the file absent. The loop reads expected
// without a check, so each row must give one.
struct PicturesCase {
  std::optional<std::string> picturesDir;  // $XDG_PICTURES_DIR
  std::optional<std::string> userDirs;     // the contents of user-dirs.dirs, when there is one
  std::optional<std::string> expected;     // relative to the home folder unless absolute
};

TEST_F(ScreenshotTest, ThePicturesFolderIsTheDesktopsOwn) {
  // Never created in this test: the answer is a path, whether or not the folder exists.
  const fs::path home = dir_ / "home";
  // The variable wins over the file, but only with an absolute path. In the file, $HOME is
  // replaced only as a whole name, so "$HOMEX/odd" is passed over, as is a relative path, and the
  // default "Pictures" remains.
  const std::vector<PicturesCase> cases = {
      {std::nullopt, std::nullopt, "Pictures"},
      {std::nullopt, "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "Bilder"},
      {std::nullopt, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/shots\"\n",
       "/srv/shots"},
      {std::nullopt, "XDG_PICTURES_DIR=\"$HOMEX/odd\"\nXDG_PICTURES_DIR=\"relative\"\n",
       "Pictures"},
      {"/data/pictures", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/data/pictures"},
      {"relative/pictures", std::nullopt, "Pictures"},
  };
  const test::ScopedEnv homeVar("HOME", home.string());
  // Keeps the lookup away from the real settings of the user running the tests.
  const test::ScopedEnv config("XDG_CONFIG_HOME", (dir_ / "config").string());
  for (const PicturesCase& c : cases) {
    const test::ScopedEnv pictures("XDG_PICTURES_DIR", c.picturesDir);
    // Removes the file of the previous row, which a row without one would otherwise read.
    fs::remove_all(dir_ / "config");
    if (c.userDirs) {
      fs::create_directories(dir_ / "config");
      dir_.Write("config/user-dirs.dirs", *c.userDirs);
    }
    const fs::path expected =
        c.expected->starts_with('/') ? fs::path(*c.expected) : home / *c.expected;
    EXPECT_EQ(PicturesFolder(), expected) << c.userDirs.value_or("(no user-dirs.dirs)");
  }
  // Hides the home folder set above. The last row left no user-dirs.dirs behind, so nothing is
  // left to build a path from.
  const test::ScopedEnv noHome("HOME", std::nullopt);
  const test::ScopedEnv noPictures("XDG_PICTURES_DIR", std::nullopt);
  EXPECT_EQ(PicturesFolder(), std::nullopt);
}

TEST(ScreenshotStampTest, NamesTheLocalDateAndTime) {
  const std::string stamp = ScreenshotStamp();
  // Also guards the read of stamp[17], the dash after 9 characters of prefix and 8 of date.
  ASSERT_EQ(stamp.size(), std::string("tidewolf-YYYYMMDD-HHMMSS").size());
  EXPECT_TRUE(stamp.starts_with("tidewolf-20")) << stamp;
  EXPECT_EQ(stamp[17], '-');
}

}  // namespace
}  // namespace tw
