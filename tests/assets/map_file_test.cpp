// The world map as built: its file layout, where its colours lie, and the briefing's marks and
// country names over the places they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "assets/pictures.h"
#include "base/rounding.h"
#include "campaign/ports.h"
#include "display/pixels.h"
#include "fake_host.h"
#include "game/game.h"
#include "picture_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kRowBytes = (((kWidth - 1) | 7) + 1) / 2;
constexpr int kPort = 13;
constexpr int kObjective = 11;

const fs::path kMapPath = fs::path(TW_DATA_DIR) / "map.bmp";

// Where a place (degrees east and north) lies in map coordinates.
double MapX(double lon) {
  return 238 + 1.527 * (lon - 47.9);
}
double MapY(double lat) {
  return 110.3 - 125 * std::sin(lat * std::numbers::pi / 180);
}

bool Passable(int colour) {
  return colour == 1 || colour == 12 || colour == 15;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
         (uint32_t{b[at + 3]} << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The image, top row first, read as the game lays it out: rows bottom-up, the high nibble
// the left pixel. Image column k, row j covers map x from k + 2 and map y from j + 1.
struct MapImage {
  std::vector<int> pixels;

  int At(int k, int j) const {
    if (k < 0 || j < 0 || k >= kWidth || j >= kHeight) return -1;
    return pixels[static_cast<size_t>(j * kWidth + k)];
  }
  // The pixel that covers a place.
  int AtPlace(double lon, double lat) const {
    return At(static_cast<int>(std::floor(MapX(lon) - 2)),
              static_cast<int>(std::floor(MapY(lat) - 1)));
  }
  bool TouchesSea(int k, int j) const {
    return Passable(At(k + 1, j)) || Passable(At(k - 1, j)) || Passable(At(k, j + 1)) ||
           Passable(At(k, j - 1));
  }
};

MapImage ImageOf(const std::vector<uint8_t>& file) {
  MapImage image;
  image.pixels.assign(kWidth * kHeight, -1);
  const size_t offset = U32(file, 10);
  for (int stored = 0; stored < kHeight; ++stored) {
    const int j = kHeight - 1 - stored;
    for (int k = 0; k < kWidth; ++k) {
      const size_t at = offset + static_cast<size_t>(stored * kRowBytes + k / 2);
      if (at >= file.size()) return image;
      const int byte = file[at];
      image.pixels[static_cast<size_t>(j * kWidth + k)] = k % 2 == 0 ? byte >> 4 : byte & 15;
    }
  }
  return image;
}

class MapFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = ReadBytes(kMapPath);
    ASSERT_GE(file_.size(), 54u) << kMapPath << " is missing or short";
    image_ = ImageOf(file_);
  }

  std::vector<uint8_t> file_;
  MapImage image_;
};

TEST_F(MapFileTest, IsA320By200FourBitBitmapWithBottomUpRows) {
  EXPECT_EQ(file_[0], 'B');
  EXPECT_EQ(file_[1], 'M');
  EXPECT_EQ(U32(file_, 2), file_.size());
  EXPECT_EQ(U32(file_, 14), 40u);  // information header
  EXPECT_EQ(U32(file_, 18), uint32_t{kWidth});
  EXPECT_EQ(U32(file_, 22), uint32_t{kHeight});  // positive: the bottom row comes first
  EXPECT_EQ(U16(file_, 26), 1);                  // planes
  EXPECT_EQ(U16(file_, 28), 4);                  // bits per pixel
  EXPECT_EQ(U32(file_, 30), 0u);                 // no compression
  const uint32_t offset = U32(file_, 10);
  EXPECT_GE(offset, 54u);
  EXPECT_EQ(file_.size(), offset + size_t{kRowBytes} * kHeight);
}

TEST_F(MapFileTest, UsesOnlyTheNineMapColours) {
  const std::set<int> mapColours = {0, 1, 3, 7, 8, 11, 12, 13, 15};
  std::map<int, int> strays;
  for (int colour : image_.pixels) {
    if (!mapColours.count(colour)) ++strays[colour];
  }
  EXPECT_TRUE(strays.empty()) << "first stray colour " << strays.begin()->first;
}

// Every port-coloured pixel is a small harbour on the coast of its own port's sector, one
// harbour for each of the five names, none in the two sectors without a port.
TEST_F(MapFileTest, PortsAreSmallHarboursOnTheCoastOfTheirSectors) {
  std::map<std::string, std::vector<std::pair<int, int>>> harbours;
  for (int j = 0; j < kHeight; ++j) {
    for (int k = 0; k < kWidth; ++k) {
      if (image_.At(k, j) != kPort) continue;
      // Whole sector numbers, 1..4 across and 1..4 down, as the reals the ports table takes.
      const float column = static_cast<float>((k + 2) / 80 + 1);
      const float row = static_cast<float>((j + 1) / 50 + 1);
      const Port* found = PortOfSector(column, row);
      const std::string port = found ? std::string(found->name) : "";
      EXPECT_FALSE(port.empty()) << "port colour at " << k << "," << j << " in sector " << column
                                 << "," << row;
      EXPECT_TRUE(image_.TouchesSea(k, j)) << port << " at " << k << "," << j;
      harbours[port].push_back({k, j});
    }
  }
  for (const char* port : {"Haiti", "Verde", "Good Hope", "Swahelia", "Abarkazan"}) {
    const std::vector<std::pair<int, int>>& pixels = harbours[port];
    ASSERT_GE(pixels.size(), 1u) << port;
    EXPECT_LE(pixels.size(), 4u) << port;
    for (const auto& [k, j] : pixels) {
      EXPECT_LE(std::abs(k - pixels[0].first) + std::abs(j - pixels[0].second), 3) << port;
    }
  }
}

// The objective covers Washington and the Potomac down to the bay, and nothing elsewhere.
TEST_F(MapFileTest, ObjectiveIsWashingtonWhereThePotomacMeetsTheBay) {
  const int west = static_cast<int>(std::floor(MapX(-77.4) - 2));
  const int east = static_cast<int>(std::floor(MapX(-76.0) - 2));
  const int north = static_cast<int>(std::floor(MapY(39.2) - 1));
  const int south = static_cast<int>(std::floor(MapY(37.9) - 1));
  int pixels = 0;
  bool onTheWater = false;
  for (int j = 0; j < kHeight; ++j) {
    for (int k = 0; k < kWidth; ++k) {
      if (image_.At(k, j) != kObjective) continue;
      ++pixels;
      EXPECT_TRUE(k >= west && k <= east && j >= north && j <= south)
          << "objective colour at " << k << "," << j;
      onTheWater = onTheWater || image_.TouchesSea(k, j);
    }
  }
  EXPECT_GE(pixels, 1);
  EXPECT_TRUE(onTheWater);
  EXPECT_EQ(image_.AtPlace(-77.04, 38.9), kObjective);  // the city itself
}

struct Water {
  const char* name;
  double lon;
  double lat;
  bool sea;  // passable; inland waters are drawn as land
};

TEST_F(MapFileTest, SeasStayOpenAndInlandWatersAreLand) {
  const Water waters[] = {
      {"Mediterranean", 18.0, 34.5, true},   {"Red Sea", 38.5, 20.5, true},
      {"Persian Gulf", 51.5, 27.0, true},    {"Arabian Sea", 65.0, 15.0, true},
      {"Gulf of Mexico", -90.0, 25.0, true}, {"Baltic Sea", 19.0, 57.0, true},
      {"Caspian Sea", 51.0, 42.0, false},    {"south Caspian", 51.0, 38.5, false},
      {"Black Sea", 34.0, 43.5, false},      {"Lake Superior", -87.5, 47.6, false},
      {"Lake Michigan", -87.0, 43.5, false}, {"Lake Victoria", 33.0, -1.0, false},
  };
  for (const Water& w : waters) {
    EXPECT_EQ(Passable(image_.AtPlace(w.lon, w.lat)), w.sea) << w.name;
  }
}

// The briefing's magnified views, drawn as the briefing draws them: the map window in the
// viewport (0, 0)-(269, 150).
class BriefingMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> file = ReadBytes(kMapPath);
    ASSERT_GE(file.size(), 54u) << kMapPath << " is missing or short";
    folder_.Write("map.bmp", file);
  }

  void Show(float x1, float y1, float x2, float y2) {
    FillBox(g_.screen, 0, 0, 319, 199, 0);
    SetView(g_.screen, 0, 0, 269, 150);
    DrawMapBitmap(g_, x1, y1, x2, y2);
    ResetView(g_.screen);
  }
  int At(int x, int y) const { return test::At(g_.screen, x, y); }

  // Is there a pixel of the kind within `radius` pixels (a square) of (x, y)?
  template <typename Kind>
  bool Within(int x, int y, int radius, Kind kind) const {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const int c = At(x + dx, y + dy);
        if (c >= 0 && kind(c)) return true;
      }
    }
    return false;
  }

  test::TempDataFolder folder_;
  FakeHost host_;
  Game g_{host_, folder_.Data()};
};

struct Cell {
  int x;
  int y;
};

// The screen pixels a slanted normal-size text of `length` characters drawn at (x, y) spans:
// glyph rows y - 8 to y, 7 pixels a character, every row shifted 0.4 pixel per screen row.
std::vector<Cell> SlantedTextCells(int x, int y, int length) {
  const double left = RoundHalfEvenReal((x - 8) - (y - 8) / 3.0);
  std::vector<Cell> cells;
  for (int py = y - 8; py <= y; ++py) {
    for (int u = 0; u < 7 * length; ++u) {
      cells.push_back({static_cast<int>(RoundHalfEven(left + u + 0.4 * py)), py});
    }
  }
  return cells;
}

Cell Centre(const std::vector<Cell>& cells) {
  double x = 0;
  double y = 0;
  for (const Cell& c : cells) {
    x += c.x;
    y += c.y;
  }
  const double n = static_cast<double>(cells.size());
  return {static_cast<int>(RoundHalfEven(x / n)), static_cast<int>(RoundHalfEven(y / n))};
}

bool IsLand(int colour) {
  return !Passable(colour);
}

// The base "x" over the Middle East: on the shore at the Gulf's north-western end, with the
// water running away to the south-east and none north or west of it.
TEST_F(BriefingMapTest, BaseMarkStandsAtTheHeadOfTheGulf) {
  Show(190, 23, 280, 90);
  EXPECT_TRUE(Within(145, 60, 3, IsLand));
  EXPECT_TRUE(Within(145, 60, 6, Passable));
  EXPECT_TRUE(Passable(At(160, 66))) << "the Gulf south-east of the base";
  for (int y = 40; y <= 52; ++y) {
    for (int x = 125; x <= 145; ++x) EXPECT_TRUE(IsLand(At(x, y))) << x << "," << y;
  }
}

// The "X" of the briefing's last zoom, drawn over Washington: its centre and nearly all of the
// box its slanted glyph spans lie on the objective.
TEST_F(BriefingMapTest, TargetMarkLiesOnTheObjective) {
  Show(37, 25, 65, 40);
  const std::vector<Cell> cells = SlantedTextCells(102, 71, 1);
  const auto onTarget = std::count_if(cells.begin(), cells.end(),
                                      [&](const Cell& c) { return At(c.x, c.y) == kObjective; });
  EXPECT_GE(static_cast<double>(onTarget), 0.9 * static_cast<double>(cells.size()));
  const Cell mark = Centre(cells);
  EXPECT_EQ(At(mark.x, mark.y), kObjective) << mark.x << "," << mark.y;
}

// The final score zooms in on the objective in twenty steps, each window centred on it; the
// last, three map units square, is filled in its middle by Washington.
TEST_F(BriefingMapTest, TheFinalZoomClosesInOnTheObjective) {
  for (int t = 1; t <= 20; ++t) {
    FillBox(g_.screen, 0, 0, 319, 199, 0);
    DrawMapBitmap(g_, static_cast<float>(26 + t), static_cast<float>(10 + t),
                  static_cast<float>(69 - t), static_cast<float>(53 - t));
    EXPECT_EQ(At(160, 100), kObjective) << "step " << t;
  }
  for (int y = 70; y <= 130; y += 5) {
    for (int x = 110; x <= 210; x += 5) EXPECT_EQ(At(x, y), kObjective) << x << "," << y;
  }
}

struct Label {
  const char* text;
  int x;
  int y;
  double west;  // the country's bounds, degrees east and north
  double south;
  double east;
  double north;
  double land;  // the least share of the name's pixels over land
};

// Each name lies over its country, the middle of the name inside the country's bounds (west,
// south, east, north) and on land, and nearly all of it over land: only the end of "Saudi
// Arabia" runs out over the south of the Gulf and the Gulf of Oman.
TEST_F(BriefingMapTest, CountryNamesLieOverTheirCountries) {
  Show(190, 23, 280, 90);
  const Label labels[] = {{"Iraq", 119, 51, 38.8, 29.1, 48.6, 37.4, 0.95},
                          {"Saudi Arabia", 110, 83, 34.5, 16.4, 55.7, 32.2, 0.7},
                          {"Iran", 160, 45, 44.0, 25.1, 63.3, 39.8, 0.95},
                          {"Syria", 93, 40, 35.7, 32.3, 42.4, 37.3, 0.95},
                          {"Turkey", 75, 21, 26.0, 35.8, 44.8, 42.1, 0.95}};
  for (const Label& label : labels) {
    const std::vector<Cell> cells =
        SlantedTextCells(label.x, label.y, static_cast<int>(std::string(label.text).size()));
    const auto land = std::count_if(cells.begin(), cells.end(),
                                    [&](const Cell& c) { return IsLand(At(c.x, c.y)); });
    EXPECT_GE(static_cast<double>(land), label.land * static_cast<double>(cells.size()))
        << label.text;
    const Cell centre = Centre(cells);
    EXPECT_TRUE(IsLand(At(centre.x, centre.y))) << label.text;
    // The viewport (0, 0)-(269, 150) shows the map window (190, 23)-(280, 90).
    const double x = 190 + (centre.x + 0.5) * 90 / 270;
    const double y = 23 + (centre.y + 0.5) * 67 / 151;
    EXPECT_TRUE(x >= MapX(label.west) && x <= MapX(label.east) && y >= MapY(label.north) &&
                y <= MapY(label.south))
        << label.text << " centred on map " << x << "," << y;
  }
}

}  // namespace
}  // namespace tw
