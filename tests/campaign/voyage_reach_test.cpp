// No voyage can be lost at sea: over the whole built map, every place the marker can be brought
// to from a new quest's start, by the voyage's own step, can still reach the final objective and
// call at every port. Once, a step into another sector put the marker on land there, and every
// arrow after it bounced the marker back to the same spot: those places, and the real SailStep
// from them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "campaign/ports.h"
#include "campaign/voyage.h"
#include "campaign/voyage_chart.h"
#include "campaign/voyage_navigator.h"
#include "case_names.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw {
namespace {

using test::Chart;
using test::Marker;
using test::StateIndex;

constexpr int kObjective = 11;
constexpr int kPort = 13;
constexpr Marker kNewQuestStart{4, 2, 100, 55};

const Chart& TheChart() {
  static const Chart chart = test::DrawChart(DataFolder(TW_DATA_DIR));
  return chart;
}

// The goals a step can reach: the objective (bit 0) and the call at port i (bit i + 1).
constexpr int kGoals = 1 + static_cast<int>(kPorts.size());

int PortIndex(const Marker& m) {
  const Port* port = PortOfSector(static_cast<float>(m.column), static_cast<float>(m.row));
  return port == nullptr ? -1 : static_cast<int>(port - kPorts.data());
}

// The state graph of (mapCol, mapRow, markerX, markerY) from one start. A step leads to where
// it ends; also to where it was turned back (a fleet met on that step stops it there, and the
// next voyage sails on from there) and, at a port call, to where it looked at the port (a quest
// saved in port is continued from there).
struct StateGraph {
  std::vector<std::size_t> states;          // reached, in breadth-first order
  std::vector<int> idOf;                    // per StateIndex: the place in `states`, or -1
  std::vector<std::vector<int>> fromWhere;  // per state: the states with a step to it
  std::vector<uint8_t> goalsHere;           // per state: the goals one step reaches
  std::vector<int> depth;                   // steps from the start
  int offScreen = 0;
};

StateGraph Explore(const Chart& chart, const Marker& start) {
  StateGraph graph;
  graph.idOf.assign(test::kStateCount, -1);
  auto reach = [&graph](const Marker& m, int from) {
    const std::size_t at = StateIndex(m);
    if (graph.idOf[at] < 0) {
      graph.idOf[at] = static_cast<int>(graph.states.size());
      graph.states.push_back(at);
      graph.fromWhere.emplace_back();
      graph.goalsHere.push_back(0);
      graph.depth.push_back(from < 0 ? 0 : graph.depth[static_cast<std::size_t>(from)] + 1);
    }
    if (from >= 0) graph.fromWhere[static_cast<std::size_t>(graph.idOf[at])].push_back(from);
  };
  reach(start, -1);
  for (std::size_t next = 0; next < graph.states.size(); ++next) {
    const Marker m = test::MarkerOfIndex(graph.states[next]);
    const int id = static_cast<int>(next);
    for (const int key : test::kArrowKeys) {
      const MarkerStep step = test::Step(chart, m, key);
      if (step.colour == kObjective) {
        graph.goalsHere[next] |= 1;
        continue;
      }
      std::vector<MarkerPlace> ends = {step.sailed, step.turned};
      if (step.colour == kPort) {
        const int port = PortIndex(m);
        if (port >= 0) graph.goalsHere[next] |= static_cast<uint8_t>(2 << port);
        ends.push_back(step.looked);
      }
      for (const MarkerPlace& end : ends) {
        const Marker to = test::MarkerAt(end);
        if (!test::OnScreen(to)) {
          ++graph.offScreen;
          continue;
        }
        reach(to, id);
      }
    }
  }
  return graph;
}

// Per state: whether it can still reach the goal, searched back from the states a step away.
std::vector<bool> CanReach(const StateGraph& graph, int goal) {
  std::vector<bool> can(graph.states.size(), false);
  std::deque<int> queue;
  for (std::size_t i = 0; i < graph.states.size(); ++i) {
    if ((graph.goalsHere[i] >> goal & 1) != 0) {
      can[i] = true;
      queue.push_back(static_cast<int>(i));
    }
  }
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (const int from : graph.fromWhere[static_cast<std::size_t>(at)]) {
      if (can[static_cast<std::size_t>(from)]) continue;
      can[static_cast<std::size_t>(from)] = true;
      queue.push_back(from);
    }
  }
  return can;
}

std::string GoalName(int goal) {
  return goal == 0 ? std::string("the objective")
                   : std::string(kPorts[static_cast<std::size_t>(goal - 1)].name);
}

TEST(VoyageReachTest, EveryPlaceReachedFromANewQuestCanStillReachTheObjectiveAndEveryPort) {
  ASSERT_EQ(TheChart().sectors.size(), 16u);
  const StateGraph graph = Explore(TheChart(), kNewQuestStart);
  EXPECT_EQ(graph.offScreen, 0) << "steps that put the marker off the screen";
  EXPECT_GT(graph.states.size(), 100000u) << "the search did sail";
  RecordProperty("states", static_cast<int>(graph.states.size()));
  for (int goal = 0; goal < kGoals; ++goal) {
    const std::vector<bool> can = CanReach(graph, goal);
    int shortest = -1;
    int lost = 0;
    std::string firstLost;
    for (std::size_t i = 0; i < graph.states.size(); ++i) {
      if ((graph.goalsHere[i] >> goal & 1) != 0 &&
          (shortest < 0 || graph.depth[i] + 1 < shortest)) {
        shortest = graph.depth[i] + 1;
      }
      if (can[i]) continue;
      if (lost++ == 0) {
        const Marker m = test::MarkerOfIndex(graph.states[i]);
        firstLost = std::to_string(m.column) + "," + std::to_string(m.row) + " at " +
                    std::to_string(m.x) + "," + std::to_string(m.y);
      }
    }
    EXPECT_GT(shortest, 0) << GoalName(goal) << " is never reached";
    EXPECT_EQ(lost, 0) << "places that can no longer reach " << GoalName(goal) << ", the first "
                       << firstLost;
    RecordProperty("steps to " + GoalName(goal), shortest);
  }
}

// A saved quest's marker, one arrow from a sector whose view has land where the marker would be
// put down.
struct TrapCase : test::Case<TrapCase> {
  Marker at;
  int key;
};

class VoyageTrapTest : public ::testing::TestWithParam<TrapCase> {};

TEST_P(VoyageTrapTest, TheStepIntoTheNextSectorNeverPutsTheMarkerOnLand) {
  const TrapCase c = GetParam();
  FakeHost host;
  Game g{host, DataFolder(TW_DATA_DIR)};
  g.state.mapCol = static_cast<float>(c.at.column);
  g.state.mapRow = static_cast<float>(c.at.row);
  g.state.markerX = static_cast<float>(c.at.x);
  g.state.markerY = static_cast<float>(c.at.y);
  ShowSector(g);
  GetBlock(g.screen, g.state.markerX - 13, g.state.markerY - 10, g.state.markerX + 13,
           g.state.markerY + 10, g.state.markerSave);
  Voyage voyage;
  ASSERT_EQ(SailStep(g, voyage, c.key), StepEnd::Sailing);

  const Marker after{static_cast<int>(g.state.mapCol), static_cast<int>(g.state.mapRow),
                     static_cast<int>(g.state.markerX), static_cast<int>(g.state.markerY)};
  EXPECT_TRUE(IsPassableSea(TheChart().ColourAt(after.column, after.row, after.x, after.y)))
      << "the marker stands on land in sector " << after.column << "," << after.row << " at "
      << after.x << "," << after.y;
  EXPECT_EQ(after, c.at) << "the step was not taken";
  test::Navigator navigator{DataFolder(TW_DATA_DIR)};
  EXPECT_NE(navigator.NextKey(after, test::Navigator::Goal::Objective), 0)
      << "the objective can no longer be reached";
}

INSTANTIATE_TEST_SUITE_P(
    Traps, VoyageTrapTest,
    ::testing::Values(TrapCase{"sector 4,2 at 20,169", {4, 2, 20, 169}, test::kLeftKey},
                      TrapCase{"sector 2,3 at 300,21", {2, 3, 300, 21}, test::kUpKey},
                      TrapCase{"sector 1,2 at 150,21", {1, 2, 150, 21}, test::kUpKey}),
    test::CaseNames());

// The real step, with its drawing, its redraws of the sectors and the marker's block kept under
// it, sails the navigator's whole route from a new quest's start to the objective, each step
// ending where the step rules the searches use say it does.
TEST(VoyageReachTest, SailStepFollowsTheStepRulesAllTheWayToTheObjective) {
  FakeHost host;
  Game g{host, DataFolder(TW_DATA_DIR)};
  GameState& s = g.state;
  LoadNewQuestDefaults(s);
  ShowSector(g);
  GetBlock(g.screen, s.markerX - 13, s.markerY - 10, s.markerX + 13, s.markerY + 10, s.markerSave);
  test::Navigator navigator{DataFolder(TW_DATA_DIR)};
  Voyage voyage;
  int steps = 0;
  int sectorChanges = 0;
  while (true) {
    const Marker m{static_cast<int>(s.mapCol), static_cast<int>(s.mapRow),
                   static_cast<int>(s.markerX), static_cast<int>(s.markerY)};
    const int key = navigator.NextKey(m, test::Navigator::Goal::Objective);
    ASSERT_NE(key, 0) << "no route from " << m.column << "," << m.row << " at " << m.x << ","
                      << m.y;
    const MarkerStep expected = navigator.StepOf(m, key);
    voyage.steps = 0;  // no fleet on the way
    const StepEnd end = SailStep(g, voyage, key);
    ++steps;
    if (end == StepEnd::Objective) break;
    ASSERT_EQ(end, StepEnd::Sailing);
    const MarkerPlace now{s.mapCol, s.mapRow, s.markerX, s.markerY};
    ASSERT_EQ(now, expected.sailed) << "step " << steps;
    sectorChanges += expected.sailed.mapCol != expected.looked.mapCol ||
                     expected.sailed.mapRow != expected.looked.mapRow;
    ASSERT_LT(steps, 5000);
  }
  EXPECT_GT(sectorChanges, 3);
  RecordProperty("steps", steps);
}

}  // namespace
}  // namespace tw
