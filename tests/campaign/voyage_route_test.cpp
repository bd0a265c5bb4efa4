// A search over every place the voyage's marker can sail to on the built map, as the magnified
// sector views show it: from a new quest's start it reaches the final objective and every port,
// and never the inland waters.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "campaign/ports.h"
#include "assets/picture_files.h"
#include "assets/pictures.h"
#include "fake_host.h"
#include "state/game.h"

namespace tw {
namespace {

constexpr int kScreenW = 320;
constexpr int kScreenH = 200;
constexpr int kSectors = 16;
constexpr int kPort = 13;
constexpr int kObjective = 11;

bool Passable(int colour) {
  return colour == 1 || colour == 12 || colour == 15;
}

// Where a place (degrees east and north) lies in map coordinates.
double MapX(double lon) {
  return 238 + 1.459 * (lon - 47.9);
}
double MapY(double lat) {
  return 47.8 + 1.35 * (30 - lat);
}

struct Marker {
  int column;  // mapCol, 1..4
  int row;     // mapRow, 1..4
  int x;       // markerX on the sector view
  int y;       // markerY
};

// The four arrow steps: the move, then the point whose colour decides.
struct Step {
  int dx;
  int dy;
  int lookX;
  int lookY;
};
constexpr std::array<Step, 4> kSteps = {
    {{0, -2, 0, -10}, {-2, 0, -13, 0}, {2, 0, 13, 0}, {0, 2, 0, 10}}};

// The sector changes, in the voyage's order, each seeing the ones before.
void ChangeSector(Marker& m) {
  if (m.row < 4 && m.y > 180) {
    m.y = 20;
    ++m.row;
  }
  if (m.row > 1 && m.y < 20) {
    m.y = 175;
    --m.row;
  }
  if (m.column > 1 && m.x < 20) {
    m.x = 300;
    --m.column;
  }
  if (m.column < 4 && m.x > 300) {
    m.x = 29;
    ++m.column;
  }
}

int SectorIndex(int column, int row) {
  return (column - 1) * 4 + (row - 1);
}

// The marker's place in map coordinates.
double MarkerMapX(const Marker& m) {
  return 80.0 * (m.column - 1) + m.x * 80.0 / 319.0;
}
double MarkerMapY(const Marker& m) {
  return 50.0 * (m.row - 1) + m.y * 50.0 / 199.0;
}

// Everything the search finds, computed once for the suite.
struct Voyage {
  bool drawn = false;
  std::vector<std::vector<uint8_t>> sectors;  // each sector view as ShowSector leaves it
  std::vector<int> steps;                     // per marker state: steps from the start, -1
  int objectiveSteps = -1;
  std::map<std::string, int> portSteps;            // first call at each port
  std::set<std::pair<int, int>> unnamedPortCalls;  // sectors whose port colour has no name
  std::vector<Marker> sailed;                      // every marker state reached
};

// Sectors drawn through the game's own map routine: cleared, then the 80 x 50 map rectangle
// of the sector magnified onto the whole screen.
void DrawSectors(Voyage& v) {
  std::ifstream in(std::filesystem::path(TW_DATA_DIR) / "map.bmp", std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  if (file.size() < 54) return;
  test::CurrentTempFolder folder;
  folder.Write("map.bmp", file);
  FakeHost host;
  Game g{host};
  for (int column = 1; column <= 4; ++column) {
    for (int row = 1; row <= 4; ++row) {
      const float x0 = 80.0f * column - 80;
      const float y0 = 50.0f * row - 50;
      FillBox(g.screen, 0, 0, 319, 199, 0);
      DrawMapBitmap(g, x0, y0, x0 + 80, y0 + 50);
      v.sectors.push_back(g.screen.pages[static_cast<size_t>(g.screen.activePage)]);
    }
  }
  v.drawn = true;
}

int ColourAt(const Voyage& v, const Marker& m, int x, int y) {
  if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return -1;
  return v.sectors[static_cast<size_t>(SectorIndex(m.column, m.row))]
                  [static_cast<size_t>(y * kScreenW + x)];
}

// Breadth first over (sector, markerX, markerY). A step is followed when its look-ahead shows
// passable sea; a port or the objective under the look-ahead counts as a call there. A step
// that is turned back is not followed: repeated against a narrow inlet, turning back slides
// the marker backwards through land, which would prove nothing about the map's seas.
void Sail(Voyage& v) {
  auto index = [](const Marker& m) {
    return static_cast<size_t>((SectorIndex(m.column, m.row) * kScreenH + m.y) * kScreenW + m.x);
  };
  v.steps.assign(static_cast<size_t>(kSectors * kScreenW * kScreenH), -1);
  const Marker start{4, 2, 100, 55};
  v.steps[index(start)] = 0;
  std::deque<Marker> queue = {start};
  while (!queue.empty()) {
    const Marker m = queue.front();
    queue.pop_front();
    v.sailed.push_back(m);
    const int done = v.steps[index(m)] + 1;
    for (const Step& s : kSteps) {
      Marker next{m.column, m.row, m.x + s.dx, m.y + s.dy};
      const int colour = ColourAt(v, m, next.x + s.lookX, next.y + s.lookY);
      if (colour == kObjective && v.objectiveSteps < 0) v.objectiveSteps = done;
      if (colour == kPort) {
        const Port* found = PortOfSector(m.column, m.row);
        const std::string port = found ? std::string(found->name) : "";
        if (port.empty()) {
          v.unnamedPortCalls.insert({m.column, m.row});
        } else {
          v.portSteps.emplace(port, done);
        }
      }
      if (!Passable(colour)) continue;
      ChangeSector(next);
      // A passable look-ahead lies on the screen, so the marker stays within it.
      if (next.x < 0 || next.y < 0 || next.x >= kScreenW || next.y >= kScreenH) continue;
      if (v.steps[index(next)] >= 0) continue;
      v.steps[index(next)] = done;
      queue.push_back(next);
    }
  }
}

const Voyage& TheVoyage() {
  static const Voyage voyage = [] {
    Voyage v;
    DrawSectors(v);
    if (v.drawn) Sail(v);
    return v;
  }();
  return voyage;
}

class VoyageRouteTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(TheVoyage().drawn) << "map.bmp is missing or short"; }
  const Voyage& v = TheVoyage();
};

TEST_F(VoyageRouteTest, TheNewQuestStartsInOpenSea) {
  const Marker start{4, 2, 100, 55};
  // The marker itself and every first step's look-ahead lie on the water.
  for (int y = 55 - 12; y <= 55 + 12; ++y) {
    for (int x = 100 - 15; x <= 100 + 15; ++x) {
      EXPECT_TRUE(Passable(ColourAt(v, start, x, y))) << x << "," << y;
    }
  }
}

TEST_F(VoyageRouteTest, TheMarkerSailsToTheObjective) {
  EXPECT_GT(v.objectiveSteps, 0) << "the final objective cannot be reached";
  RecordProperty("objective_steps", v.objectiveSteps);
}

TEST_F(VoyageRouteTest, TheMarkerCallsAtEveryPortFromItsOwnSector) {
  for (const char* port : {"Haiti", "Verde", "Good Hope", "Swahelia", "Abarkazan"}) {
    EXPECT_TRUE(v.portSteps.count(port)) << port << " cannot be reached";
  }
  for (const auto& [column, row] : v.unnamedPortCalls) {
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

TEST_F(VoyageRouteTest, TheMarkerNeverSailsIntoTheInlandWaters) {
  const Box inland[] = {{"the Caspian Sea", 46.5, 36.5, 54.5, 47.2},
                        {"the Great Lakes", -92.5, 41.3, -76.0, 49.0}};
  for (const Box& b : inland) {
    int inside = 0;
    for (const Marker& m : v.sailed) {
      const double x = MarkerMapX(m);
      const double y = MarkerMapY(m);
      inside += x >= MapX(b.west) && x <= MapX(b.east) && y >= MapY(b.north) && y <= MapY(b.south);
    }
    EXPECT_EQ(inside, 0) << b.name;
  }
  EXPECT_GT(v.sailed.size(), 1000u);  // the search did sail
}

}  // namespace
}  // namespace tw
