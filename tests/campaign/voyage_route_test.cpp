// A search over every place the voyage's marker can sail to on the built map, as the magnified
// sector views show it: from a new quest's start it reaches the final objective and every port,
// and never the inland waters; and the turn-back of a blocked step, which the search follows,
// never walks the marker across land.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "assets/picture_files.h"
#include "campaign/ports.h"
#include "campaign/voyage.h"
#include "campaign/voyage_chart.h"

namespace tw {
namespace {

using test::Chart;
using test::kScreenH;
using test::kScreenW;
using test::kSectors;
using test::Marker;
using test::SectorIndex;
using test::StateIndex;

constexpr int kPort = 13;
constexpr int kObjective = 11;

// Where a place (degrees east and north) lies in map coordinates.
double MapX(double lon) {
  return 238 + 1.527 * (lon - 47.9);
}
double MapY(double lat) {
  return 110.3 - 125 * std::sin(lat * std::numbers::pi / 180);
}

// The marker's place in map coordinates.
double MarkerMapX(const Marker& m) {
  return 80.0 * (m.column - 1) + m.x * 80.0 / 319.0;
}
double MarkerMapY(const Marker& m) {
  return 50.0 * (m.row - 1) + m.y * 50.0 / 199.0;
}

// Everything a search finds.
struct Route {
  std::vector<int> steps;  // per marker state: steps from the start, -1 never reached
  int objectiveSteps = -1;
  std::map<std::string, int> portSteps;            // first call at each port
  std::set<std::pair<int, int>> unnamedPortCalls;  // sectors whose port colour has no name
  std::vector<Marker> sailed;                      // every marker state reached
};

// Breadth first over (sector, markerX, markerY), each arrow step made by the voyage's own step
// rules: the objective ends the voyage, a port colour is a call there, and the step goes on to
// its turn-back and its sector change.
Route Sail(const Chart& chart, const Marker& start) {
  Route r;
  r.steps.assign(test::kStateCount, -1);
  r.steps[StateIndex(start)] = 0;
  std::deque<Marker> queue = {start};
  while (!queue.empty()) {
    const Marker m = queue.front();
    queue.pop_front();
    r.sailed.push_back(m);
    const int done = r.steps[StateIndex(m)] + 1;
    for (const int key : test::kArrowKeys) {
      const MarkerStep step = test::Step(chart, m, key);
      if (step.colour == kObjective) {
        if (r.objectiveSteps < 0) r.objectiveSteps = done;
        continue;
      }
      if (step.colour == kPort) {
        const Port* found = PortOfSector(static_cast<float>(m.column), static_cast<float>(m.row));
        if (found) {
          r.portSteps.emplace(std::string(found->name), done);
        } else {
          r.unnamedPortCalls.insert({m.column, m.row});
        }
      }
      const Marker next = test::MarkerAt(step.sailed);
      if (!test::OnScreen(next)) {
        ADD_FAILURE() << "off the screen: " << next.column << "," << next.row << " at " << next.x
                      << "," << next.y;
        continue;
      }
      if (r.steps[StateIndex(next)] >= 0) continue;
      r.steps[StateIndex(next)] = done;
      queue.push_back(next);
    }
  }
  return r;
}

constexpr Marker kNewQuestStart{4, 2, 100, 55};

// The sectors of a map file's chart (see test::DrawChart); empty when the file is too short to
// be a map.
Chart DrawChart(const std::vector<uint8_t>& file) {
  if (file.size() < 54) return {};
  test::TempDataFolder folder;
  folder.Write("map.bmp", file);
  return test::DrawChart(folder.Data());
}

// The built map and the search over it, computed once for the suite.
struct Voyage {
  Chart chart;
  Route route;
};

const Voyage& TheVoyage() {
  static const Voyage voyage = [] {
    std::ifstream in(std::filesystem::path(TW_DATA_DIR) / "map.bmp", std::ios::binary);
    Voyage v;
    v.chart = DrawChart({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    if (!v.chart.sectors.empty()) v.route = Sail(v.chart, kNewQuestStart);
    return v;
  }();
  return voyage;
}

class VoyageRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(TheVoyage().chart.sectors.empty()) << "map.bmp is missing or short";
  }
  const Chart& chart = TheVoyage().chart;
  const Route& route = TheVoyage().route;
};

TEST_F(VoyageRouteTest, TheNewQuestStartsInOpenSea) {
  const Marker& start = kNewQuestStart;
  // The marker itself and every first step's look-ahead lie on the water.
  for (int y = start.y - 12; y <= start.y + 12; ++y) {
    for (int x = start.x - 15; x <= start.x + 15; ++x) {
      EXPECT_TRUE(IsPassableSea(chart.ColourAt(start.column, start.row, x, y))) << x << "," << y;
    }
  }
}

TEST_F(VoyageRouteTest, TheMarkerSailsToTheObjective) {
  EXPECT_GT(route.objectiveSteps, 0) << "the final objective cannot be reached";
  RecordProperty("objective_steps", route.objectiveSteps);
}

TEST_F(VoyageRouteTest, TheMarkerCallsAtEveryPortFromItsOwnSector) {
  for (const char* port : {"Haiti", "Verde", "Good Hope", "Swahelia", "Abarkazan"}) {
    EXPECT_TRUE(route.portSteps.count(port)) << port << " cannot be reached";
    if (route.portSteps.count(port)) RecordProperty(port, route.portSteps.at(port));
  }
  for (const auto& [column, row] : route.unnamedPortCalls) {
    ADD_FAILURE() << "a port call in sector " << column << "," << row << ", which has no port";
  }
}

struct Box {
  const char* name;
  double west;
  double south;
  double east;
  double north;
};

int MarkersInside(const Route& r, const Box& b) {
  int inside = 0;
  for (const Marker& m : r.sailed) {
    const double x = MarkerMapX(m);
    const double y = MarkerMapY(m);
    inside += x >= MapX(b.west) && x <= MapX(b.east) && y >= MapY(b.north) && y <= MapY(b.south);
  }
  return inside;
}

// Inland waters are drawn as land, and land is never crossed: the old turn-back walked the
// marker from the Red Sea into the middle of Africa.
TEST_F(VoyageRouteTest, TheMarkerNeverSailsIntoInlandWatersOrAcrossLand) {
  const Box inland[] = {{"the Caspian Sea", 46.5, 36.5, 54.5, 47.2},
                        {"the Great Lakes", -92.5, 41.3, -76.0, 49.0}};
  for (const Box& b : inland) EXPECT_EQ(MarkersInside(route, b), 0) << b.name;
  const Box africa = {"the heart of Africa", 15.0, 0.0, 30.0, 15.0};
  EXPECT_EQ(MarkersInside(route, africa), 0);
  EXPECT_GT(route.sailed.size(), 1000u);  // the search did sail
}

// A hand-made chart: every sector land but the first, which holds two seas, the north one
// with a channel 8 pixels wide running south from it, and a strip of land 20 pixels deep between
// the channel's end and the south sea, where the objective lies.
Chart TwoSeasAndAStrip() {
  constexpr uint8_t kSea = 1;
  constexpr uint8_t kLand = 3;
  Chart chart;
  chart.sectors.assign(kSectors, std::vector<uint8_t>(kScreenW * kScreenH, kLand));
  std::vector<uint8_t>& view = chart.sectors[static_cast<size_t>(SectorIndex(1, 1))];
  auto fill = [&view](int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) view[static_cast<size_t>(y * kScreenW + x)] = colour;
    }
  };
  fill(30, 20, 290, 59, kSea);    // the north sea
  fill(150, 60, 157, 119, kSea);  // the channel; land from 120 to 139
  fill(30, 140, 290, 175, kSea);  // the south sea
  fill(150, 170, 170, 175, kObjective);
  return chart;
}

// Pressed west at the channel's end, the marker is turned back east onto the channel's bank;
// the old turn-back, pressed on, walked it east into the land, and from there pressing north
// walked it south across the strip into the other sea. The voyage's step stops it on the
// channel's water.
TEST(VoyageTurnBackTest, TheMarkerIsNeverWalkedAcrossAStripOfLand) {
  const Chart chart = TwoSeasAndAStrip();
  const Marker start{1, 1, 160, 40};
  const Route route = Sail(chart, start);
  const Marker channelEnd{1, 1, 154, 106};
  const Marker southSea{1, 1, 200, 160};
  EXPECT_GE(route.steps[StateIndex(channelEnd)], 0);  // it does sail down the channel
  EXPECT_LT(route.steps[StateIndex(southSea)], 0);
  EXPECT_LT(route.objectiveSteps, 0);
  for (const Marker& m : route.sailed) {
    EXPECT_TRUE(IsPassableSea(chart.ColourAt(m.column, m.row, m.x, m.y))) << m.x << "," << m.y;
  }
}

}  // namespace
}  // namespace tw
