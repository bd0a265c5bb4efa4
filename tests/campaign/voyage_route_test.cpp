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

// Where a blocked step may leave the marker after it is moved 4 pixels back.
enum class TurnBack {
  kAnywhere,  // wherever that is: pressed against a coast it walks backwards through land
  kOntoSea,   // only onto passable sea; otherwise back where the step began
};

// Everything a search finds.
struct Route {
  std::vector<int> steps;  // per marker state: steps from the start, -1 never reached
  int objectiveSteps = -1;
  std::map<std::string, int> portSteps;            // first call at each port
  std::set<std::pair<int, int>> unnamedPortCalls;  // sectors whose port colour has no name
  std::vector<Marker> sailed;                      // every marker state reached
};

// Breadth first over (sector, markerX, markerY), each arrow step as the voyage makes it: the
// move, the look-ahead colour (the objective ends the voyage, a port is a call there), the turn
// back when the colour does not let the marker pass, then the sector changes. A marker pushed
// off the screen by the old turn-back (it walks on for ever there) is not followed.
Route Sail(const Chart& chart, const Marker& start, TurnBack rule) {
  Route r;
  r.steps.assign(static_cast<size_t>(kSectors * kScreenW * kScreenH), -1);
  r.steps[StateIndex(start)] = 0;
  std::deque<Marker> queue = {start};
  while (!queue.empty()) {
    const Marker m = queue.front();
    queue.pop_front();
    r.sailed.push_back(m);
    const int done = r.steps[StateIndex(m)] + 1;
    for (const test::ArrowStep& s : test::kArrowSteps) {
      Marker next{m.column, m.row, m.x + s.dx, m.y + s.dy};
      const int colour = chart.ColourAt(m.column, m.row, next.x + s.lookX, next.y + s.lookY);
      if (colour == kObjective) {
        if (r.objectiveSteps < 0) r.objectiveSteps = done;
        continue;
      }
      if (colour == kPort) {
        const Port* found = PortOfSector(static_cast<float>(m.column), static_cast<float>(m.row));
        if (found) {
          r.portSteps.emplace(std::string(found->name), done);
        } else {
          r.unnamedPortCalls.insert({m.column, m.row});
        }
      }
      if (!IsPassableSea(colour)) {
        next.x = m.x - s.dx;
        next.y = m.y - s.dy;
        if (rule == TurnBack::kOntoSea &&
            !IsPassableSea(chart.ColourAt(m.column, m.row, next.x, next.y))) {
          next = m;
        }
      }
      test::ChangeSector(next);
      if (!test::OnScreen(next)) continue;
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
    if (!v.chart.sectors.empty()) v.route = Sail(v.chart, kNewQuestStart, TurnBack::kOntoSea);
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

// Inland waters are drawn as land, and land is never crossed: the old turn-back walks the
// marker from the Red Sea into the middle of Africa, the mended one does not.
TEST_F(VoyageRouteTest, TheMarkerNeverSailsIntoInlandWatersOrAcrossLand) {
  const Box inland[] = {{"the Caspian Sea", 46.5, 36.5, 54.5, 47.2},
                        {"the Great Lakes", -92.5, 41.3, -76.0, 49.0}};
  for (const Box& b : inland) EXPECT_EQ(MarkersInside(route, b), 0) << b.name;
  const Box africa = {"the heart of Africa", 15.0, 0.0, 30.0, 15.0};
  EXPECT_EQ(MarkersInside(route, africa), 0);
  EXPECT_GT(MarkersInside(Sail(chart, kNewQuestStart, TurnBack::kAnywhere), africa), 0);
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
// pressed on, the old rule walks it east into the land, and from there pressing north walks it
// south across the strip into the other sea. The mended rule stops it on the channel's water.
TEST(VoyageTurnBackTest, OnlyTheOldRuleWalksTheMarkerAcrossAStripOfLand) {
  const Chart chart = TwoSeasAndAStrip();
  const Marker start{1, 1, 160, 40};
  const Route old = Sail(chart, start, TurnBack::kAnywhere);
  const Route mended = Sail(chart, start, TurnBack::kOntoSea);
  const Marker channelEnd{1, 1, 154, 106};
  const Marker southSea{1, 1, 200, 160};
  EXPECT_GE(old.steps[StateIndex(southSea)], 0);
  EXPECT_GT(old.objectiveSteps, 0);
  EXPECT_GE(mended.steps[StateIndex(channelEnd)], 0);  // it does sail down the channel
  EXPECT_LT(mended.steps[StateIndex(southSea)], 0);
  EXPECT_LT(mended.objectiveSteps, 0);
  for (const Marker& m : mended.sailed) {
    EXPECT_TRUE(IsPassableSea(chart.ColourAt(m.column, m.row, m.x, m.y))) << m.x << "," << m.y;
  }
}

}  // namespace
}  // namespace tw
