// Screen blocks: the buffer layout, reads outside the viewport, PSET and XOR puts, bad buffers.
#include <gtest/gtest.h>

#include <vector>

#include "display/screen.h"
#include "display/pixels.h"

namespace tw {
namespace {

using test::At;
using test::CountColour;

// Every pixel gets its own recognisable colour.
class BlocksTest : public ::testing::Test {
 protected:
  BlocksTest() {
    std::vector<uint8_t>& page = s.pages[0];
    // Colours run from 1 to 251 and are never 0, so a 0 read back can only mean a pixel that was
    // not taken from the page. Neighbours in a row differ, which shows up a block shifted by one
    // pixel.
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7 % 251 + 1);
  }
  // Recomputes the constructor's colour from screen coordinates, so a test with a viewport must
  // add its origin first. For (10, 20) the index is 6410, and 6410 * 7 % 251 + 1 = 193.
  static int Pattern(const Screen& s, int x, int y) {
    return static_cast<uint8_t>(static_cast<size_t>(y * s.width + x) * 7 % 251 + 1);
  }
  Screen s;
};

TEST_F(BlocksTest, LayoutIsWidthInBitsHeightThenRows) {
  std::vector<uint8_t> block;
  GetBlock(s, 10, 20, 12, 21, block);
  ASSERT_EQ(block.size(), 4u + 3 * 2);
  EXPECT_EQ(block[0], 24);  // 3 pixels * 8 bits, little-endian
  EXPECT_EQ(block[1], 0);
  EXPECT_EQ(block[2], 2);
  EXPECT_EQ(block[3], 0);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      EXPECT_EQ(block[static_cast<size_t>(4 + row * 3 + col)], Pattern(s, 10 + col, 20 + row));
    }
  }
  std::vector<uint8_t> reversed;
  // The corners may come in either order; the block still starts at the upper left.
  GetBlock(s, 12, 21, 10, 20, reversed);
  EXPECT_EQ(reversed, block);

  std::vector<uint8_t> wide;
  GetBlock(s, 0, 0, 319, 0, wide);
  // 320 * 8 = 2560 needs the high byte too (0 and 10), which the small block above leaves at 0.
  EXPECT_EQ(wide[0] | wide[1] << 8, 320 * 8);
}

TEST_F(BlocksTest, PixelsOutsideTheViewportReadAsZero) {
  SetView(s, 100, 100, 199, 199);
  std::vector<uint8_t> block;
  // Only the last two columns of the first two rows fall in the viewport. The columns at x = -2
  // and -1 lie over screen pixels that hold colours, so their zeros show that the viewport, not
  // the screen, is the limit.
  GetBlock(s, -2, 98, 1, 101, block);  // straddles the left and bottom edges
  ASSERT_EQ(block.size(), 4u + 16);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      int vx = -2 + col;
      int vy = 98 + row;
      int expected = (vx >= 0 && vy <= 99) ? Pattern(s, 100 + vx, 100 + vy) : 0;
      EXPECT_EQ(block[static_cast<size_t>(4 + row * 4 + col)], expected) << vx << "," << vy;
    }
  }
}

TEST_F(BlocksTest, RectangleGoesThroughTheWorldWindow) {
  SetWindow(s, 0, 0, 3190, 1990);  // ten world units a pixel
  std::vector<uint8_t> block;
  // 100 to 140 becomes pixels 10 to 14 and 200 to 210 becomes rows 20 and 21, corners included: 5
  // x 2 pixels, with y still running downwards.
  GetBlock(s, 100, 200, 140, 210, block);
  ASSERT_EQ(block.size(), 4u + 5 * 2);
  EXPECT_EQ(block[0], 40);
  EXPECT_EQ(block[2], 2);
  EXPECT_EQ(block[4], Pattern(s, 10, 20));
}

TEST_F(BlocksTest, HugeRectangleIsCutToWhatTheHeaderCanHold) {
  std::vector<uint8_t> block;
  GetBlock(s, -1e12, -1e12, 1e12, 1e12, block);
  // 4095 * 8 = 32760 is the largest whole-pixel width that fits a signed 16-bit word; 4096 * 8
  // would be 32768.
  EXPECT_EQ(block[0] | block[1] << 8, 4095 * 8);
  EXPECT_EQ(block[2] | block[3] << 8, 4095);
  EXPECT_EQ(block.size(), 4u + 4095u * 4095u);
}

TEST_F(BlocksTest, TwoXorPutsRestoreTheScreen) {
  std::vector<uint8_t> block;
  GetBlock(s, 0, 0, 49, 29, block);
  SetView(s, 20, 20, 299, 179);
  const std::vector<uint8_t> before = s.pages[0];
  // The viewport is 280 x 160, so the 50 x 30 block lies wholly inside at first, then is cut at
  // the top left, then at the bottom right. Both puts must clip alike or some pixels would stay
  // inverted.
  for (auto [x, y] : {std::pair{5.0, 5.0}, {-10.0, -7.0}, {260.0, 150.0}}) {
    PutBlock(s, x, y, block, PutAction::Xor);
    // Guards against a put that draws nothing, which would pass the check for a restored screen.
    EXPECT_NE(s.pages[0], before);
    PutBlock(s, x, y, block, PutAction::Xor);
    EXPECT_EQ(s.pages[0], before) << x << "," << y;
  }
}

TEST_F(BlocksTest, PsetCopiesAndClipsToTheViewport) {
  SetView(s, 100, 100, 199, 199);
  const std::vector<uint8_t> before = s.pages[0];
  const std::vector<uint8_t> block = {32, 0, 4, 0,  // 4 x 4
                                      1,  2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  PutBlock(s, -2, -2, block, PutAction::Pset);
  // Two rows and two columns are cut off, so the first visible byte is row 2, column 2 of the
  // block: 2 * 4 + 2 + 1 = 11.
  EXPECT_EQ(At(s, 100, 100), 11);
  EXPECT_EQ(At(s, 101, 100), 12);
  EXPECT_EQ(At(s, 100, 101), 15);
  EXPECT_EQ(At(s, 101, 101), 16);
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += before[i] != s.pages[0][i];
  // At most four, since a pixel that already had the block's colour does not count as changed.
  EXPECT_LE(changed, 4);
  EXPECT_EQ(At(s, 99, 99), before[99 * 320 + 99]);
}

TEST_F(BlocksTest, ShortOrOddBuffersDrawOnlyWhatTheyHold) {
  // Setting the mode clears the pattern, so a pixel that is not drawn reads 0.
  SetMode(s, 13);
  // Header claims 4 x 4 but only six pixel bytes follow: one whole row and half the next.
  const std::vector<uint8_t> truncated = {32, 0, 4, 0, 1, 2, 3, 4, 5, 6};
  PutBlock(s, 10, 10, truncated, PutAction::Pset);
  EXPECT_EQ(At(s, 13, 10), 4);
  EXPECT_EQ(At(s, 10, 11), 5);
  EXPECT_EQ(At(s, 11, 11), 6);
  EXPECT_EQ(At(s, 12, 11), 0);
  EXPECT_EQ(At(s, 10, 12), 0);

  // 20 bits is two and a half pixels: rounded down to two.
  const std::vector<uint8_t> odd = {20, 0, 2, 0, 7, 8, 9, 10};
  // The rounded width is also the row length in the buffer: with rows of three, the 9 would land
  // at (52, 50) instead of starting the second row.
  PutBlock(s, 50, 50, odd, PutAction::Pset);
  EXPECT_EQ(At(s, 50, 50), 7);
  EXPECT_EQ(At(s, 51, 50), 8);
  EXPECT_EQ(At(s, 52, 50), 0);
  EXPECT_EQ(At(s, 50, 51), 9);
  EXPECT_EQ(At(s, 51, 51), 10);
}

TEST_F(BlocksTest, MeaninglessHeadersChangeNothing) {
  const std::vector<std::vector<uint8_t>> buffers = {
      {},
      {8, 0, 1},                    // no room for the height
      {0, 0, 1, 0, 5},              // no width
      {8, 0, 0, 0, 5},              // no height
      {0xf8, 0xff, 1, 0, 5, 5, 5},  // negative width
      {8, 0, 0xff, 0xff, 5, 5, 5},  // negative height
      {7, 0, 1, 0, 5},              // under one pixel wide
  };
  // The page still holds the pattern, so even one stray pixel would be likely to show. Read as
  // unsigned, the width 0xfff8 would be 8191 pixels rather than -8 bits.
  const std::vector<uint8_t> before = s.pages[0];
  for (const auto& buffer : buffers) {
    PutBlock(s, 10, 10, buffer, PutAction::Pset);
    PutBlock(s, 10, 10, buffer, PutAction::Xor);
  }
  EXPECT_EQ(s.pages[0], before);
}

TEST(Blocks, SixteenColourModesKeepTheLowFourBits) {
  Screen s;
  SetMode(s, 7);
  // The header counts 8 bits a pixel in this mode as well, so 16 bits are two pixels. The high
  // four bits are dropped for XOR too: 0x0f with 0x1f gives 0, not 0x10.
  const std::vector<uint8_t> block = {16, 0, 1, 0, 0x1f, 0x23};
  PutBlock(s, 0, 0, block, PutAction::Pset);
  EXPECT_EQ(At(s, 0, 0), 0x0f);
  EXPECT_EQ(At(s, 1, 0), 0x03);
  PutBlock(s, 0, 0, block, PutAction::Xor);
  EXPECT_EQ(At(s, 0, 0), 0);
  EXPECT_EQ(At(s, 1, 0), 0);
}

}  // namespace
}  // namespace tw
