// Indexed pictures to the hosts' 0xFFRRGGBB pixels: each 6-bit palette entry stretched to the
// full 8 bits, red in the high byte, every pixel of the picture converted in its place.
#include "host/convert.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "display/screen.h"

namespace tw {
namespace {

TEST(ConvertToRgbTest, PaletteEntriesBecomeOpaqueRedGreenBlueInThatOrder) {
  const std::array<Rgb6, 4> palette = {Rgb6{0, 0, 0}, Rgb6{63, 63, 63}, Rgb6{21, 42, 10},
                                       Rgb6{63, 0, 1}};
  // 6 bits to 8: the top two bits repeated below (21 -> 85, 42 -> 170, 10 -> 40, 1 -> 4).
  const std::vector<uint8_t> pixels = {2, 0, 1, 3, 3, 2};
  const Picture picture{pixels.data(), 3, 2, palette.data(), static_cast<int>(palette.size())};
  std::vector<uint32_t> out(pixels.size());
  ConvertToRgb(picture, out.data());
  EXPECT_EQ(out, (std::vector<uint32_t>{0xFF55AA28u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFF0004u,
                                        0xFFFF0004u, 0xFF55AA28u}));
}

// The text screen's picture is 640 wide: every pixel of it, the last row too, is converted.
TEST(ConvertToRgbTest, EveryPixelOfAPresentedScreenIsConverted) {
  for (int mode : {13, 0}) {
    Screen screen;
    SetMode(screen, mode);
    LocateText(screen, 25, 70);
    PrintText(screen, "Ahoy", false);  // the last row, at the right
    std::vector<uint8_t> scratch;
    const Picture picture = PresentedPicture(screen, scratch);
    const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    std::vector<uint32_t> out(count + 1, 0x12345678u);
    ConvertToRgb(picture, out.data());
    ASSERT_EQ(picture.width, mode == 0 ? 640 : 320);
    for (size_t i = 0; i < count; ++i) {
      const Rgb6& e = picture.palette[picture.pixels[i]];
      const uint32_t expected = 0xFF000000u | (uint32_t{Expand6To8(e.r)} << 16) |
                                (uint32_t{Expand6To8(e.g)} << 8) | Expand6To8(e.b);
      ASSERT_EQ(out[i], expected) << "mode " << mode << ", pixel " << i;
    }
    EXPECT_EQ(out[count], 0x12345678u) << "nothing written past the picture";
  }
}

}  // namespace
}  // namespace tw
