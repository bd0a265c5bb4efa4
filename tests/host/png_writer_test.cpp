// Paletted PNG output: indices kept exactly, the palette widened, failures leave no file.
#include "host/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <vector>

#include "display/palette.h"
#include "host_test_files.h"

namespace tw {
namespace {

// gtest builds a new fixture, and with it a new empty folder, for each test, and dir_ deletes the
// folder afterwards. Files are read back with ReadPng, which returns the stored indices, so an
// index moved to another entry of the same colour would still show as a difference.
class PngWriterTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
};

TEST_F(PngWriterTest, EveryIndexAndPaletteEntrySurvives) {
  std::vector<uint8_t> pixels(320 * 200);
  // Seven shares no factor with 256, so any 256 neighbouring pixels in a row hold every index.
  // Adding the row number shifts the pattern further: row 1 starts at 320 * 7 + 1 = 2241, which is
  // stored as 193.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
  std::array<Rgb6, 256> palette = kDefaultPalette256;
  palette[5] = {63, 0, 1};
  const Picture picture{pixels.data(), 320, 200, palette.data(), 256};
  const std::string path = (dir_ / "all.png").string();
  ASSERT_TRUE(WritePalettedPng(path, picture));

  std::optional<test::PngContents> png = test::ReadPng(path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 320);
  EXPECT_EQ(png->height, 200);
  EXPECT_EQ(png->bitDepth, 8);
  EXPECT_EQ(png->colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png->pixels, pixels);
  ASSERT_EQ(png->palette.size(), 256u);
  for (size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(png->palette[i].red, Expand6To8(palette[i].r)) << i;
    EXPECT_EQ(png->palette[i].green, Expand6To8(palette[i].g)) << i;
    EXPECT_EQ(png->palette[i].blue, Expand6To8(palette[i].b)) << i;
  }
  // Fixed numbers, because the loop above takes its expected values from Expand6To8 itself: 63
  // must reach 255, where a plain shift by two would stop at 252, and 1 becomes 4.
  EXPECT_EQ(png->palette[5].red, 255);
  EXPECT_EQ(png->palette[5].blue, 4);
}

TEST_F(PngWriterTest, ASixteenColourPictureStaysEightBitAndCoversItsIndices) {
  // Sixteen colours, but one stray index beyond them: the file must still hold every pixel.
  std::vector<uint8_t> pixels(640 * 200);
  std::iota(pixels.begin(), pixels.begin() + 16, uint8_t{0});
  pixels.back() = 40;
  const Picture picture{pixels.data(), 640, 200, kDefaultPalette256.data(), 16};
  const std::string path = (dir_ / "text.png").string();
  ASSERT_TRUE(WritePalettedPng(path, picture));

  std::optional<test::PngContents> png = test::ReadPng(path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->bitDepth, 8);
  EXPECT_EQ(png->pixels, pixels);
  // The highest index used is 40, so the file needs entries 0 to 40, which makes 41, although the
  // picture declares 16.
  ASSERT_EQ(png->palette.size(), 41u);
  EXPECT_EQ(png->palette[15].red, Expand6To8(kDefaultPalette256[15].r));
  EXPECT_EQ(png->palette[40].red, 0) << "entries beyond the picture's palette are black";
}

TEST_F(PngWriterTest, FailuresReturnFalseAndLeaveNoFile) {
  std::vector<uint8_t> pixels(4, 1);
  const Picture good{pixels.data(), 2, 2, kDefaultPalette256.data(), 256};
  EXPECT_FALSE(WritePalettedPng((dir_ / "missing" / "x.png").string(), good));
  EXPECT_FALSE(WritePalettedPng(dir_.path().string(), good)) << "a folder is not a file";

  // Each picture spoils one field and keeps the others usable: no pixels, zero width, negative
  // height, no palette.
  const std::vector<Picture> unusable = {
      {nullptr, 2, 2, kDefaultPalette256.data(), 256},
      {pixels.data(), 0, 2, kDefaultPalette256.data(), 256},
      {pixels.data(), 2, -1, kDefaultPalette256.data(), 256},
      {pixels.data(), 2, 2, nullptr, 256},
  };
  for (size_t i = 0; i < unusable.size(); ++i) {
    const std::filesystem::path path = dir_ / ("bad" + std::to_string(i) + ".png");
    EXPECT_FALSE(WritePalettedPng(path.string(), unusable[i])) << i;
    EXPECT_FALSE(std::filesystem::exists(path)) << i;
  }
}

TEST_F(PngWriterTest, AnExistingFileIsReplaced) {
  // The old bytes are no PNG, so ReadPng succeeds only if the new file starts at byte zero.
  const std::string path = dir_.Write("old.png", std::string(100000, 'x'));
  std::vector<uint8_t> pixels(1, 3);
  ASSERT_TRUE(WritePalettedPng(path, {pixels.data(), 1, 1, kDefaultPalette256.data(), 256}));
  std::optional<test::PngContents> png = test::ReadPng(path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->pixels, pixels);
}

}  // namespace
}  // namespace tw
