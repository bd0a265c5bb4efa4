// For tests that steer the voyage: the route search from the marker to a port call or to the
// final objective over the sector views, and the next arrow key on that route.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "base/data_folder.h"
#include "campaign/ports.h"
#include "campaign/voyage.h"
#include "campaign/voyage_chart.h"

namespace tw::test {

inline constexpr int kPortColour = 13;
inline constexpr int kObjectiveColour = 11;

// The arrow keys from a marker to a port call or to the objective, by a breadth-first search
// over the sector views that follows the voyage's rules.
class Navigator {
 public:
  enum class Goal { Port, Objective };

  explicit Navigator(const DataFolder& data) : chart_(DrawChart(data)) {}

  // The next key from the marker, or 0 when the goal cannot be reached; searched again
  // whenever the marker is off the route found before (a fleet met on a sector's edge).
  int NextKey(const Marker& m, Goal goal) {
    if (goal != goal_ || keyAt_.empty() || keyAt_[StateIndex(m)] < 0) Search(m, goal);
    return keyAt_.empty() ? 0 : keyAt_[StateIndex(m)];
  }
  // Whether the key from this marker makes the call or reaches the objective.
  bool Arrives(const Marker& m) const { return !keyAt_.empty() && lastStep_[StateIndex(m)]; }
  // What the key makes of the marker, by the voyage's own rules.
  MarkerStep StepOf(const Marker& m, int key) const { return Step(chart_, m, key); }
  const Chart& chart() const { return chart_; }

 private:
  void Search(const Marker& start, Goal goal) {
    goal_ = goal;
    const std::size_t n = kStateCount;
    std::vector<int> parent(n, -2);
    std::vector<int> keyFromParent(n, 0);
    keyAt_.assign(n, -1);
    lastStep_.assign(n, false);
    parent[StateIndex(start)] = -1;
    std::deque<Marker> queue = {start};
    while (!queue.empty()) {
      const Marker m = queue.front();
      queue.pop_front();
      for (const int key : kArrowKeys) {
        const MarkerStep step = StepOf(m, key);
        const bool port = step.colour == kPortColour &&
                          PortOfSector(static_cast<float>(m.column), static_cast<float>(m.row));
        if ((goal == Goal::Objective && step.colour == kObjectiveColour) ||
            (goal == Goal::Port && port)) {
          Mark(parent, keyFromParent, m, key);
          return;
        }
        if (step.colour == kObjectiveColour || step.colour == kPortColour) continue;  // no calls
        const Marker next = MarkerAt(step.sailed);
        if (!OnScreen(next) || parent[StateIndex(next)] != -2) continue;
        parent[StateIndex(next)] = static_cast<int>(StateIndex(m));
        keyFromParent[StateIndex(next)] = key;
        queue.push_back(next);
      }
    }
    keyAt_.clear();
  }

  // The route back from the last marker: each state on it gets the key that leaves it.
  void Mark(const std::vector<int>& parent, const std::vector<int>& keyFromParent,
            const Marker& last, int lastKey) {
    int at = static_cast<int>(StateIndex(last));
    keyAt_[static_cast<std::size_t>(at)] = lastKey;
    lastStep_[static_cast<std::size_t>(at)] = true;
    while (parent[static_cast<std::size_t>(at)] >= 0) {
      const int from = parent[static_cast<std::size_t>(at)];
      keyAt_[static_cast<std::size_t>(from)] = keyFromParent[static_cast<std::size_t>(at)];
      at = from;
    }
  }

  Chart chart_;
  Goal goal_ = Goal::Port;
  std::vector<int> keyAt_;
  std::vector<bool> lastStep_;
};

}  // namespace tw::test
