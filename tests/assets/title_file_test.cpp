// The built title picture: its file layout, a menu that stands out from what lies under it, and
// the builder's handling of its source.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/palette.h"
#include "host/host_test_files.h"

namespace tw {
namespace {

constexpr size_t kHeaderBytes = 7;
constexpr size_t kPaletteWord = 31841;
constexpr size_t kPaletteEnd = (kPaletteWord + 3 * 256) * 2;  // data bytes through the palette
constexpr size_t kBufferBytes = 65220;                        // what the game loads at most

// The menu's colours (each line drawn three times, the face last) and the rectangle its slanted
// lines cover.
constexpr int kMenuCopies[] = {26, 27};
constexpr int kMenuFace = 28;
constexpr int kMenuX1 = 96, kMenuY1 = 112, kMenuX2 = 235, kMenuY2 = 182;
// Brightness differences (0..63 scale): the face from every pixel under the menu, and from the
// copies under it.
constexpr double kMinContrast = 20;
constexpr double kFaceOverCopies = 30;

// The file's data part (after the header) with readers for its words.
struct TitleData {
  std::vector<uint8_t> bytes;

  int Word(size_t word) const {
    return static_cast<int16_t>(bytes[2 * word] | (bytes[2 * word + 1] << 8));
  }
  int Width() const { return Word(0) / 8; }
  int Height() const { return Word(1); }
  int Pixel(int x, int y) const { return bytes[4 + static_cast<size_t>(y * Width() + x)]; }
  Rgb6 Colour(int i) const {
    size_t w = kPaletteWord + 3 * static_cast<size_t>(i);
    return {bytes[2 * w], bytes[2 * (w + 1)], bytes[2 * (w + 2)]};
  }
};

double Brightness(Rgb6 c) {
  return 0.30 * c.r + 0.59 * c.g + 0.11 * c.b;
}

// Reads "sub.v~q" as built; the header's length is checked by the layout test.
class TitleFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = test::ReadFile(std::filesystem::path(TW_DATA_DIR) / "sub.v~q");
    ASSERT_GE(file_.size(), kHeaderBytes + kPaletteEnd) << "sub.v~q is missing or short";
    data_.bytes.assign(file_.begin() + kHeaderBytes, file_.end());
  }

  int StoredLength() const {
    return static_cast<uint8_t>(file_[5]) | (static_cast<uint8_t>(file_[6]) << 8);
  }

  std::string file_;
  TitleData data_;
};

TEST_F(TitleFileTest, HeaderLengthCoversThePaletteAndFitsTheBuffer) {
  EXPECT_EQ(static_cast<uint8_t>(file_[0]), 0xFD);
  EXPECT_EQ(static_cast<size_t>(StoredLength()), file_.size() - kHeaderBytes);
  EXPECT_GE(static_cast<size_t>(StoredLength()), kPaletteEnd);
  EXPECT_LE(static_cast<size_t>(StoredLength()), kBufferBytes);
}

TEST_F(TitleFileTest, ImageFillsTheScreenWidthAndEndsBeforeThePalette) {
  EXPECT_EQ(data_.Word(0) % 8, 0) << "width in bits is 8 a pixel";
  EXPECT_EQ(data_.Width(), 320);
  EXPECT_GT(data_.Height(), kMenuY2);
  EXPECT_LE(data_.Height(), 198);
  EXPECT_LE(4 + static_cast<size_t>(data_.Width() * data_.Height()), kPaletteWord * 2);
}

TEST_F(TitleFileTest, PaletteWordsHoldSixBitIntensities) {
  for (size_t w = kPaletteWord; w < kPaletteWord + 3 * 256; ++w) {
    ASSERT_LE(data_.Word(w), 63) << "palette word " << w;
    ASSERT_GE(data_.Word(w), 0) << "palette word " << w;
  }
  Rgb6 black{};
  EXPECT_EQ(data_.Colour(0), black) << "the rows below the picture stay colour 0";
}

TEST_F(TitleFileTest, MenuFaceStandsOutFromEveryPixelUnderTheMenu) {
  ASSERT_EQ(data_.Width(), 320);
  ASSERT_GT(data_.Height(), kMenuY2);
  const double face = Brightness(data_.Colour(kMenuFace));
  double worst = 63;
  int worstX = 0, worstY = 0;
  for (int y = kMenuY1; y <= kMenuY2; ++y) {
    for (int x = kMenuX1; x <= kMenuX2; ++x) {
      const double gap = std::abs(face - Brightness(data_.Colour(data_.Pixel(x, y))));
      if (gap < worst) {
        worst = gap;
        worstX = x;
        worstY = y;
      }
    }
  }
  EXPECT_GE(worst, kMinContrast) << "menu face against the pixel at (" << worstX << ", " << worstY
                                 << ")";
}

// The copies under the face show inside its counters and gaps (they lie one pixel up and left
// of it): they fall back darker copy by copy, and stay far enough below the face that the
// letters are the face alone and no counter reads as filled in.
TEST_F(TitleFileTest, MenuCopiesAreAShadowFarBelowTheFace) {
  const double face = Brightness(data_.Colour(kMenuFace));
  const double nearer = Brightness(data_.Colour(kMenuCopies[1]));
  const double deeper = Brightness(data_.Colour(kMenuCopies[0]));
  EXPECT_LT(deeper, nearer);
  EXPECT_LT(nearer, face);
  EXPECT_GE(face - nearer, kFaceOverCopies);
}

// The builder, run on small sources of its own.
class TitleGenTest : public ::testing::Test {
 protected:
  struct Run {
    int exitCode = -1;
    std::string err;
  };

  Run Build(const std::string& source) {
    const std::string in = dir_.Write("scene.txt", source);
    const std::string out = (dir_ / "out.bin").string();
    const std::string errPath = (dir_ / "err.txt").string();
    const std::string tool =
        (std::filesystem::path(TW_PROGRAM).parent_path() / "titlegen").string();
    const std::string command =
        "'" + tool + "' '" + in + "' '" + out + "' </dev/null >/dev/null 2>'" + errPath + "'";
    const int status = std::system(command.c_str());
    Run run;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.err = test::ReadFile(errPath);
    return run;
  }

  test::TempDir dir_;
};

TEST_F(TitleGenTest, SmallSceneIsSavedWithItsSizeAndPalette) {
  Run run = Build(
      "# a tiny scene\n"
      "size 16 8\n"
      "palette 5 10 20 30\n"
      "ramp 40 42 0 0 0 62 30 2\n"
      "fillbox 0 0 15 7 5\n"
      "line 0 7 15 7 41   # bottom row\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string file = test::ReadFile(dir_ / "out.bin");
  ASSERT_EQ(file.size(), kHeaderBytes + kPaletteEnd);
  TitleData data{std::vector<uint8_t>(file.begin() + kHeaderBytes, file.end())};
  EXPECT_EQ(data.Width(), 16);
  EXPECT_EQ(data.Height(), 8);
  EXPECT_EQ(data.Pixel(0, 0), 5);
  EXPECT_EQ(data.Pixel(15, 6), 5);
  EXPECT_EQ(data.Pixel(7, 7), 41);
  EXPECT_EQ(data.Colour(5), (Rgb6{10, 20, 30}));
  EXPECT_EQ(data.Colour(41), (Rgb6{31, 15, 1}));
  EXPECT_EQ(data.Colour(42), (Rgb6{62, 30, 2}));
}

TEST_F(TitleGenTest, MalformedLineFailsNamingFileAndLine) {
  struct Case {
    const char* source;
    int line;
  };
  const Case cases[] = {
      {"palette 1 2 3 4\nsplash 1 2\n", 2},                        // unknown command
      {"\n\nfillbox 0 0 ten 5 1\n", 3},                            // not a number
      {"palette 300 1 1 1\n", 1},                                  // index out of range
      {"palette 1 64 0 0\n", 1},                                   // intensity beyond 6 bits
      {"line 0 0 5 5\n", 1},                                       // missing colour
      {"pixel 1 1 1 extra\n", 1},                                  // too many words
      {"macro \"BM10,10 R5\n", 1},                                 // unclosed quote
      {"shape A\n  contour 0,0 5,0 5,5\n  seed 1,1\n", 3},         // shape never ended
      {"shape A\n  contour 0,0 5,0 5,5\nfillbox 0 0 1 1 1\n", 3},  // drawing inside a shape
      {"glyph B 0 0 1 2\n", 1},                                    // no such shape
      {"painttile 0 0 sky 1\n", 1},                                // no such tile
      {"size 321 100\n", 1},                                       // wider than the screen
  };
  for (const Case& c : cases) {
    Run run = Build(c.source);
    EXPECT_EQ(run.exitCode, 1) << c.source;
    EXPECT_NE(run.err.find("scene.txt:" + std::to_string(c.line) + ": "), std::string::npos)
        << c.source << " gave: " << run.err;
  }
}

}  // namespace
}  // namespace tw
