// The title picture: its palette table, its block image put with XOR at (0, 0), the 65220-byte
// buffer it is cut to, and files too short for their header or their palette.
#include <gtest/gtest.h>

#include <string>

#include "assets/pictures.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "picture_files.h"

namespace tw {
namespace {

using test::Bytes;

constexpr size_t kBufferBytes = 65220;
constexpr size_t kPaletteByte = 31841 * 2;

// The colour the table gives entry i; the high byte of each word is noise the game ignores.
Rgb6 TableColour(int i) {
  return {static_cast<uint8_t>(i % 64), static_cast<uint8_t>((i * 7 + 1) % 64),
          static_cast<uint8_t>((63 - i % 64))};
}

Bytes TitleData(size_t size, int width, int height, uint8_t pixel) {
  Bytes data(size, 0);
  test::Put16(data, 0, static_cast<uint16_t>(width * 8));
  test::Put16(data, 2, static_cast<uint16_t>(height));
  for (size_t i = 4; i < size && i < 4 + static_cast<size_t>(width * height); ++i) data[i] = pixel;
  for (int i = 0; i < 256; ++i) {
    const size_t at = kPaletteByte + 6 * static_cast<size_t>(i);
    const Rgb6 c = TableColour(i);
    const uint8_t rgb[3] = {c.r, c.g, c.b};
    for (size_t k = 0; k < 3; ++k) {
      if (at + 2 * k + 1 >= size) return data;
      data[at + 2 * k] = rgb[k];
      data[at + 2 * k + 1] = 0xA5;
    }
  }
  return data;
}

// The header says `length` data bytes; the file holds `data` whatever its size.
Bytes TitleFile(const Bytes& data, uint16_t length) {
  Bytes file = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0, 0};
  test::Put16(file, 5, length);
  file.reserve(file.size() + data.size());  // GCC 12 warns falsely (-Warray-bounds) without it
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

class TitlePictureTest : public ::testing::Test {
 protected:
  test::TempDataFolder folder_;
  FakeHost host_;
  Game g_{host_, folder_.Data()};
};

TEST_F(TitlePictureTest, SetsThePaletteAndPutsTheImageWithXor) {
  Bytes data = TitleData(kBufferBytes, 4, 3, 0);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) data[4 + static_cast<size_t>(r * 4 + c)] = uint8_t(10 * r + c + 1);
  }
  folder_.Write("sub.v~q", TitleFile(data, kBufferBytes));
  SetPixel(g_.screen, 1, 1, 0x0F);  // a pixel already there is combined, not replaced
  ShowTitlePicture(g_);
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(g_.screen.palette[static_cast<size_t>(i)], TableColour(i));
  }
  EXPECT_EQ(test::At(g_.screen, 0, 0), 1);
  EXPECT_EQ(test::At(g_.screen, 3, 0), 4);
  EXPECT_EQ(test::At(g_.screen, 1, 1), 12 ^ 0x0F);
  EXPECT_EQ(test::At(g_.screen, 3, 2), 24);
  EXPECT_EQ(test::At(g_.screen, 4, 0), 0);
  EXPECT_EQ(test::At(g_.screen, 0, 3), 0);
}

// A 400-pixel-wide image: its row 163 starts at data byte 65204, so the 65220-byte buffer
// ends 16 pixels into it although the header and the file hold more.
TEST_F(TitlePictureTest, DataPastTheBufferAreCut) {
  const Bytes data = TitleData(65535, 400, 200, 0x21);
  folder_.Write("sub.v~q", TitleFile(data, 65535));
  ShowTitlePicture(g_);
  EXPECT_EQ(g_.screen.palette[255], TableColour(255));
  EXPECT_EQ(test::At(g_.screen, 0, 0), 0x21);
  EXPECT_EQ(test::At(g_.screen, 319, 162), data[4 + 400 * 162 + 319]);
  for (int x = 0; x < 16; ++x)
    EXPECT_EQ(test::At(g_.screen, x, 163), data[65204 + static_cast<size_t>(x)]);
  int pastTheBuffer = 0;
  for (int y = 163; y < 200; ++y) {
    for (int x = (y == 163 ? 16 : 0); x < 320; ++x) pastTheBuffer += test::At(g_.screen, x, y);
  }
  EXPECT_EQ(pastTheBuffer, 0);
}

// The header claims a full buffer but the file ends inside the palette's eleventh entry: the
// ten entries present are set, the rest keep their colours, and the image is still shown.
TEST_F(TitlePictureTest, AFileShorterThanItsPaletteSetsTheEntriesItHas) {
  const Bytes data = TitleData(kPaletteByte + 6 * 10 + 3, 8, 8, 0x33);
  folder_.Write("sub.v~q", TitleFile(data, kBufferBytes));
  const Screen before = g_.screen;
  ShowTitlePicture(g_);
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const size_t e = static_cast<size_t>(i);
    EXPECT_EQ(g_.screen.palette[e], i < 10 ? TableColour(i) : before.palette[e]);
  }
  EXPECT_EQ(test::At(g_.screen, 7, 7), 0x33);
  EXPECT_EQ(test::CountColour(g_.screen, 0x33), 64);
}

TEST_F(TitlePictureTest, FilesWithoutDataChangeNothing) {
  struct Case {
    std::string name;
    std::optional<Bytes> file;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt},
      {"3 bytes", Bytes{0xFD, 0x00, 0xA0}},
      {"a header whose data are missing", TitleFile({}, kBufferBytes)},
      {"a length of 0 before real data", TitleFile(TitleData(kBufferBytes, 4, 4, 9), 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.path() / "sub.v~q");
    if (c.file) folder_.Write("sub.v~q", *c.file);
    SetMode(g_.screen, 13);
    SetPixel(g_.screen, 2, 2, 7);
    const Screen before = g_.screen;
    ShowTitlePicture(g_);
    EXPECT_TRUE(test::SamePixels(g_.screen, before));
    EXPECT_EQ(g_.screen.palette, before.palette);
  }
}

}  // namespace
}  // namespace tw
