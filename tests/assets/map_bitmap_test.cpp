// DrawMapBitmap: the map colours and keepPalette, where each map pixel's box lands (whole map,
// magnified, rows bottom-up, column k at x = k + 2), and maps whose headers lie.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/pictures.h"
#include "base/rounding.h"
#include "contrast.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "picture_files.h"

namespace tw {
namespace {

using test::Bytes;

constexpr int kBackground = 200;  // no map colour: shows what the map left alone

using Image = std::vector<std::vector<uint8_t>>;  // top row first, one colour 0-15 a pixel

// Header fields written instead of the true ones.
struct MapFields {
  std::optional<uint32_t> offset;
  std::optional<uint32_t> width;
  std::optional<uint32_t> height;
};
MapFields Offset(uint32_t v) {
  return {v, std::nullopt, std::nullopt};
}
MapFields Width(uint32_t v) {
  return {std::nullopt, v, std::nullopt};
}
MapFields Height(uint32_t v) {
  return {std::nullopt, std::nullopt, v};
}

// A 4-bit bitmap with a 16-entry colour table; rows bottom-up, padded to 4 bytes.
Bytes MapFile(const Image& image, const MapFields& fields = {}) {
  const size_t height = image.size();
  const size_t width = height ? image[0].size() : 0;
  const size_t rowBytes = ((width + 7) / 8) * 4;
  const size_t offset = 54 + 64;
  Bytes b(offset + rowBytes * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  test::Put32(b, 2, static_cast<uint32_t>(b.size()));
  test::Put32(b, 10, fields.offset.value_or(offset));
  test::Put32(b, 14, 40);
  test::Put32(b, 18, fields.width.value_or(static_cast<uint32_t>(width)));
  test::Put32(b, 22, fields.height.value_or(static_cast<uint32_t>(height)));
  b[26] = 1;
  b[28] = 4;
  for (size_t i = 54; i < offset; ++i) b[i] = 0x77;  // colour table: never drawn
  for (size_t stored = 0; stored < height; ++stored) {
    const std::vector<uint8_t>& row = image[height - 1 - stored];
    for (size_t k = 0; k < width; ++k) {
      uint8_t& byte = b[offset + stored * rowBytes + k / 2];
      byte |= static_cast<uint8_t>(k % 2 == 0 ? row[k] << 4 : row[k]);
    }
  }
  return b;
}

const Image kTiny = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};

class DrawMapBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override { FillBox(g_.screen, 0, 0, 319, 199, kBackground); }
  void WriteMap(const Bytes& bytes) { folder_.Write("map.bmp", bytes); }
  // The top-left corner of the screen, row by row.
  std::vector<std::vector<int>> Corner(int width, int height) const {
    std::vector<std::vector<int>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        rows[static_cast<size_t>(y)].push_back(test::At(g_.screen, x, y));
    }
    return rows;
  }

  test::TempDataFolder folder_;
  FakeHost host_;
  Game g_{host_, folder_.Data()};
};

constexpr int _ = kBackground;

// At one map unit a pixel each box's right and lower halves are covered by the boxes drawn
// after it, except along the last column and the top row: image column k shows at x = k + 2,
// the top image row at y = 1 and 2, the others one further down each.
TEST_F(DrawMapBitmapTest, MapPixelsLandOnScreenPixelsAtFullScale) {
  WriteMap(MapFile(kTiny));
  DrawWorldMap(g_);
  const std::vector<std::vector<int>> expected = {
      {_, _, _, _, _, _, _, _}, {_, _, 1, 2, 3, 4, 4, _},     {_, _, 1, 2, 3, 4, 4, _},
      {_, _, 5, 6, 7, 8, 8, _}, {_, _, 9, 10, 11, 12, 12, _}, {_, _, _, _, _, _, _, _},
  };
  EXPECT_EQ(Corner(8, 6), expected);
  EXPECT_EQ(test::CountColour(g_.screen, kBackground), 320 * 200 - 4 * 5);
  EXPECT_FALSE(g_.screen.windowOn);
}

// A 200-row map on the whole map window: the bottom image row falls on map y = 200, below
// the window, and screen row 0 is never drawn.
TEST_F(DrawMapBitmapTest, TheWholeMapLeavesRowZeroAndSkipsTheBottomRow) {
  Image image(200, std::vector<uint8_t>(320, 0));
  for (int y = 0; y < 199; ++y) {
    for (int x = 0; x < 320; ++x) image[size_t(y)][size_t(x)] = uint8_t(1 + (x + y) % 4);
  }
  image[199].assign(320, 9);
  WriteMap(MapFile(image));
  DrawWorldMap(g_);
  EXPECT_EQ(test::CountColour(g_.screen, 9), 0);
  for (int x = 0; x < 320; ++x) EXPECT_EQ(test::At(g_.screen, x, 0), kBackground);
  EXPECT_EQ(test::At(g_.screen, 2, 1), image[0][0]);
  EXPECT_EQ(test::At(g_.screen, 1, 1), kBackground);
  EXPECT_EQ(test::At(g_.screen, 319, 199), image[197][317]);
}

// The window (210, 33)-(270, 80) in a 100 x 70 viewport: every pixel of the viewport shows
// the map, nothing outside it changes, and the first pixel of each map box is that pixel's.
TEST_F(DrawMapBitmapTest, AMagnifiedWindowFillsTheViewportWithoutGaps) {
  Image image(200, std::vector<uint8_t>(320, 0));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) image[size_t(y)][size_t(x)] = uint8_t((x * 3 + y * 5) % 16);
  }
  WriteMap(MapFile(image));
  SetView(g_.screen, 40, 30, 139, 99);
  DrawMapBitmap(g_, 210, 33, 270, 80);
  ResetView(g_.screen);
  int gaps = 0;
  int outside = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inView = x >= 40 && x <= 139 && y >= 30 && y <= 99;
      const int c = test::At(g_.screen, x, y);
      if (inView) gaps += c == kBackground;
      if (!inView) outside += c != kBackground;
    }
  }
  EXPECT_EQ(gaps, 0);
  EXPECT_EQ(outside, 0);
  // A box's left column is its own; its top row is covered by the row above, its bottom row
  // is not. Map pixel (X, Y) is image column X - 2 of the image row drawn at Y (row Y - 1).
  const double sx = 99.0 / 60.0;
  const double sy = 69.0 / 47.0;
  for (int mapY = 33; mapY < 80; ++mapY) {
    for (int mapX = 210; mapX < 270; ++mapX) {
      const int x = 40 + static_cast<int>(RoundHalfEven(sx * (mapX - 210)));
      const int y = 30 + static_cast<int>(RoundHalfEven(sy * (mapY + 1 - 33)));
      ASSERT_EQ(test::At(g_.screen, x, y), image[size_t(mapY - 1)][size_t(mapX - 2)])
          << "map pixel " << mapX << ", " << mapY;
    }
  }
}

TEST_F(DrawMapBitmapTest, SetsTheMapColoursUnlessThePaletteIsKept) {
  const std::vector<std::pair<int, Rgb6>> mapColours = {
      {0, {0, 0, 0}},   {1, {0, 0, 45}},    {2, {63, 63, 63}},  {3, {0, 15, 0}},
      {4, {63, 40, 0}}, {7, {15, 15, 0}},   {8, {14, 14, 0}},   {11, {63, 58, 0}},
      {12, {0, 0, 38}}, {13, {63, 20, 12}}, {15, {63, 63, 63}},
  };
  WriteMap(MapFile(kTiny));
  SetPalette(g_.screen, 1, 63);
  const auto before = g_.screen.palette;

  g_.state.keepPalette = 1;
  DrawWorldMap(g_);
  EXPECT_EQ(g_.screen.palette, before);
  EXPECT_EQ(g_.state.keepPalette, 0);
  EXPECT_EQ(test::At(g_.screen, 2, 1), 1);  // drawn all the same

  DrawWorldMap(g_);
  auto expected = before;
  for (const auto& [index, colour] : mapColours) expected[size_t(index)] = colour;
  EXPECT_EQ(g_.screen.palette, expected);
  EXPECT_EQ(g_.state.keepPalette, 0);
}

// The file ends one byte into the second row stored: the bottom row is drawn whole, the next
// only as far as that byte (its two pixels), nothing above.
TEST_F(DrawMapBitmapTest, TruncatedPixelDataDrawsTheBytesPresent) {
  Bytes file = MapFile(kTiny);
  file.resize(54 + 64 + 4 + 1);
  WriteMap(file);
  DrawWorldMap(g_);
  const std::vector<std::vector<int>> expected = {
      {_, _, _, _, _, _, _, _},   {_, _, _, _, _, _, _, _},     {_, _, 5, 6, 6, _, _, _},
      {_, _, 5, 6, 6, 12, 12, _}, {_, _, 9, 10, 11, 12, 12, _}, {_, _, _, _, _, _, _, _},
  };
  EXPECT_EQ(Corner(8, 6), expected);
}

// Headers that point past the file or give sizes no map has: never a read outside the file,
// never a row loop that does not end. `sameAs` is the file whose drawing it must equal.
TEST_F(DrawMapBitmapTest, LyingHeadersDrawOnlyWhatTheFileHolds) {
  const Bytes honest = MapFile(kTiny);
  struct Case {
    std::string name;
    MapFields fields;
    std::optional<Bytes> sameAs;  // nullopt: nothing drawn
  };
  const std::vector<Case> cases = {
      {"offset past the end", Offset(10'000), std::nullopt},
      {"offset 2^32 - 1", Offset(0xffffffffu), std::nullopt},
      {"offset inside the headers: rows start after them", Offset(0),
       MapFile(Image(4, {7, 7, 7, 7}), Height(3))},  // table rows at map y 3 down to 0
      {"width 0", Width(0), std::nullopt},
      {"width -8", Width(0xfffffff8u), std::nullopt},
      {"width 2^31", Width(0x80000000u), std::nullopt},
      {"height 65536 + 3 uses its low 16 bits", Height(0x10003), honest},
      {"height -1 puts every row above the window", Height(0xffffu), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen expected;
    FillBox(expected, 0, 0, 319, 199, kBackground);
    if (c.sameAs) {
      WriteMap(*c.sameAs);
      DrawWorldMap(g_);
      expected = g_.screen;
      FillBox(g_.screen, 0, 0, 319, 199, kBackground);
    }
    WriteMap(MapFile(kTiny, c.fields));
    DrawWorldMap(g_);
    EXPECT_TRUE(test::SamePixels(g_.screen, expected));
    FillBox(g_.screen, 0, 0, 319, 199, kBackground);
  }
}

// A width of 2^31 - 1 makes the first row longer than the file: that row is all there is,
// drawn at map y = height from the bytes the file has.
TEST_F(DrawMapBitmapTest, AHugeWidthDrawsOnePartialRow) {
  WriteMap(MapFile(kTiny, Width(0x7fffffffu)));
  DrawWorldMap(g_);
  EXPECT_EQ(Corner(8, 6)[3], (std::vector<int>{_, _, 9, 10, 11, 12, 0, 0}));
  EXPECT_EQ(Corner(8, 6)[4], Corner(8, 6)[3]);
  // 12 bytes of rows are 24 pixels, from x = 2 to 25, and the last box's right half at 26.
  EXPECT_EQ(test::CountColour(g_.screen, kBackground), 320 * 200 - 2 * 25);
}

// What the map's colours must show: a black screen behind every text drawn on them; the
// objective, the ports and the voyage marker at 3:1 or more against both seas and the land
// around them; the port menu's highlighted option (15) brighter than the others (65, from the
// standard palette).
TEST_F(DrawMapBitmapTest, TheMapColoursShowTheObjectivePortsMarkerAndHighlight) {
  constexpr int kSea = 1, kSeaBesideLand = 12, kLand = 3;
  constexpr int kMarkerOutline = 2, kMarkerFill = 4, kObjective = 11, kPort = 13;
  constexpr int kHighlight = 15, kPortOption = 65;
  ResetPalette(g_.screen);
  const Rgb6 option = g_.screen.palette[kPortOption];
  g_.state.keepPalette = 0;
  DrawWorldMap(g_);
  const auto& p = g_.screen.palette;
  EXPECT_EQ(p[0], (Rgb6{0, 0, 0}));
  for (int mark : {kObjective, kPort, kMarkerOutline, kMarkerFill}) {
    for (int around : {kSea, kSeaBesideLand, kLand}) {
      EXPECT_GE(test::Contrast(p[size_t(mark)], p[size_t(around)]), 3.0)
          << "colour " << mark << " on colour " << around;
    }
  }
  EXPECT_GT(test::Luminance(p[kHighlight]), test::Luminance(option));
}

TEST_F(DrawMapBitmapTest, AMissingOrHeaderlessMapDrawsNothingButSetsItsColours) {
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "shorter than its headers");
    std::filesystem::remove(folder_.path() / "map.bmp");
    const Bytes whole = MapFile(kTiny);
    if (!missing) WriteMap(Bytes(whole.begin(), whole.begin() + 53));
    ResetPalette(g_.screen);
    g_.state.keepPalette = 0;
    DrawWorldMap(g_);
    EXPECT_EQ(test::CountColour(g_.screen, kBackground), 320 * 200);
    EXPECT_EQ(g_.screen.palette[13], (Rgb6{63, 20, 12}));
    EXPECT_FALSE(g_.screen.windowOn);
  }
}

// A row far wider than the view: only the bytes whose boxes can show are drawn, so a width of
// 2^31 - 1 costs what the screen shows, not seconds.
TEST(MapBytesInViewTest, AVeryWideRowIsCutToTheView) {
  Screen s;
  SetWindow(s, 0, 0, 319, 199);
  const MapRowBytesShown whole = MapBytesInView(s, int64_t{0x7fffffff} / 2);
  EXPECT_EQ(whole.first, 1);
  EXPECT_GE(whole.last, 159);  // byte 159 covers map x 318..320
  EXPECT_LE(whole.last, 165);
  SetWindow(s, 1000, 0, 1319, 199);
  const MapRowBytesShown far = MapBytesInView(s, 100000);
  EXPECT_GE(far.first, 490);
  EXPECT_LE(far.first, 500);
  EXPECT_GE(far.last, 659);
  EXPECT_LE(far.last, 665);
  EXPECT_LT(MapBytesInView(s, 300).last, MapBytesInView(s, 300).first) << "nothing in view";
}

// Cutting the row to the view changes nothing on the screen: the same map drawn byte by byte
// through the same windows, every byte of every row, gives the same pixels.
TEST_F(DrawMapBitmapTest, AWideMapDrawsAsEveryByteWouldThroughAnyWindow) {
  Image wide(3, std::vector<uint8_t>(4000));
  for (size_t j = 0; j < wide.size(); ++j) {
    for (size_t k = 0; k < wide[j].size(); ++k)
      wide[j][k] = static_cast<uint8_t>((k * 7 + j * 3) % 16);
  }
  WriteMap(MapFile(wide));
  struct Window {
    float x1, y1, x2, y2;
    int viewX2, viewY2;
  };
  const Window windows[] = {{0, 0, 319, 199, 319, 199},
                            {210, 0, 270, 5, 99, 69},
                            {0, 0, 3999, 5, 319, 199},
                            {3990, 0, 4010, 4, 319, 199},
                            {319, 0, 0, 199, 319, 199}};
  for (const Window& w : windows) {
    SCOPED_TRACE(std::to_string(w.x1) + " to " + std::to_string(w.x2));
    Screen expected;
    SetView(expected, 0, 0, w.viewX2, w.viewY2);
    SetWindow(expected, w.x1, w.y1, w.x2, w.y2);
    for (size_t stored = 0; stored < wide.size(); ++stored) {
      const double y = static_cast<double>(wide.size() - stored);
      if (y < w.y1 || y > w.y2) continue;
      const std::vector<uint8_t>& row = wide[wide.size() - 1 - stored];
      for (size_t i = 1; i <= row.size() / 2; ++i) {
        const double x = 2.0 * static_cast<double>(i);
        FillBox(expected, x, y, x + 1, y + 1, row[2 * i - 2]);
        FillBox(expected, x + 1, y, x + 2, y + 1, row[2 * i - 1]);
      }
    }
    FillBox(g_.screen, 0, 0, 319, 199, 0);
    SetView(g_.screen, 0, 0, w.viewX2, w.viewY2);
    g_.state.keepPalette = 1;
    DrawMapBitmap(g_, w.x1, w.y1, w.x2, w.y2);
    EXPECT_TRUE(test::SamePixels(g_.screen, expected));
  }
}

}  // namespace
}  // namespace tw
