// The places where a step into another sector once put the marker on land for good, played in
// the real program's headless script mode: a quest continued from each of them (and a new quest
// with --seed 2 sailed there by a route of 98 arrows) still reaches the final objective.
//
// The session is played once in this process on the headless host, steered by the route search
// and written down as it goes by the script recorder; then the program itself replays that
// script from the same folder and must end on the final score, with the marker where it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/flow.h"
#include "app/play_folder_fixture.h"
#include "assets/saved_quest_format.h"
#include "campaign/voyage.h"
#include "campaign/voyage_chart.h"
#include "campaign/voyage_navigator.h"
#include "case_names.h"
#include "game/game.h"
#include "host/forwarding_host.h"
#include "host/host.h"
#include "host/pc_keys.h"
#include "host/script.h"
#include "host/script_recorder.h"
#include "state/state_json.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::Marker;
using test::Navigator;

KeyPress Key(PcKey key) {
  return PcKeyPress(key, {});
}
KeyPress ArrowKey(int code) {
  return code == test::kUpKey     ? Key(PcKey::Up)
         : code == test::kLeftKey ? Key(PcKey::Left)
         : code == test::kDownKey ? Key(PcKey::Down)
                                  : Key(PcKey::Right);
}

Marker MarkerOf(const GameState& s) {
  return {static_cast<int>(s.mapCol), static_cast<int>(s.mapRow), static_cast<int>(s.markerX),
          static_cast<int>(s.markerY)};
}

HeadlessOptions ScriptOptions() {
  HeadlessOptions options;
  options.scriptPath = "player";
  return options;
}

// The headless host with a player at its keys: the credits passed, the title's item clicked,
// the briefing and every fleet met passed ("!"), the given arrows pressed one at a time as the
// voyage takes them, then the marker steered to the objective. Each input is given in a pass,
// as the script's commands are, and written down by the recorder, so the script replays it.
class PlayerHost final : public ForwardingHost {
 public:
  PlayerHost(Navigator& navigator, std::vector<int> route, int titleItemY,
             const std::string& recordPath, uint32_t seed)
      : ForwardingHost(MakeHeadlessHost(ScriptOptions(), ParseScript("wait 100000\n", "player"))),
        navigator_(navigator),
        route_(std::move(route)),
        titleItemY_(titleItemY),
        recorder_(recordPath, seed) {}

  void Play(const Game& g) { game_ = &g; }

  void Pass() override {
    Drive();
    Inner().Pass();
  }
  // An input due now is given without the idle wait, as the script's host does for a command.
  void IdlePass(uint64_t untilMillis) override {
    if (Drive()) {
      Inner().Pass();
    } else {
      Inner().IdlePass(untilMillis);
    }
  }
  PointerSample Pointer() const override { return pointer_; }
  void WarpPointer(int x, int y) override {
    pointer_.x = x;
    pointer_.y = y;
    pointer_ = WithinLimits(pointer_, limits_);
  }
  void LimitPointer(const PointerLimits& limits) override {
    limits_ = limits;
    pointer_ = WithinLimits(pointer_, limits_);
  }
  std::optional<KeyPress> NextKey() override {
    if (keys_.empty()) return std::nullopt;
    const KeyPress k = keys_.front();
    keys_.pop_front();
    return k;
  }
  std::optional<int> QuitRequested() const override { return quit_; }

  bool reachedObjective = false;
  std::optional<Marker> afterRoute;  // where the marker stood once the route's arrows were taken
  Marker atTheEnd{};
  std::string failure;

 private:
  // Gives what the player does at this moment; true when it gave anything.
  bool Drive() {
    if (game_ == nullptr || quit_) return false;
    const uint64_t now = Millis();
    if (now > 2000000) return Stop("no end after " + std::to_string(now) + " ms");
    if (releaseAt_ != 0) {
      if (now < releaseAt_) return false;
      releaseAt_ = 0;
      pointer_.left = false;
      recorder_.Pointer(now, pointer_);
      return true;
    }
    if (!keys_.empty() || !game_->events.keys.empty()) return false;
    const GameState& s = game_->state;
    switch (s.programState) {
      case ProgramState::Intro:
        return now > 5300 && Every(1000) && Give(Key(PcKey::Enter));
      case ProgramState::TitleMenu:
        if (!Every(1000)) return false;
        pointer_ = WithinLimits(PointerSample{300, titleItemY_, true, false}, limits_);
        recorder_.Pointer(now, pointer_);
        releaseAt_ = now + 100;
        return true;
      case ProgramState::Briefing:
        return Every(500) && Give(Key(PcKey::Space));
      case ProgramState::AtSea:
        return Every(500) && Give(*KeyForCharacter('!'));
      case ProgramState::LegSetUp:
        return Sail(s);
      case ProgramState::FinalScore:
        if (!reachedObjective) {
          reachedObjective = true;
          atTheEnd = MarkerOf(s);
          finalAt_ = now;
        }
        if (now < finalAt_ + 3000) return false;
        recorder_.Finish(now);
        quit_ = 0;
        return true;
      default:
        return false;
    }
  }

  // At the overview a key goes on to the sector; the route's arrows are pressed once each, the
  // next only once the marker has taken the one before (and the step's pause is over); then the
  // search's keys, pressed again whenever one was swallowed.
  bool Sail(const GameState& s) {
    const uint64_t now = Millis();
    const Marker m = MarkerOf(s);
    if (next_ < route_.size() || !afterRoute) {
      if (next_ == 0) {
        if (!SectorShown(m)) return Every(500) && Give(Key(PcKey::Space));
      } else if (!(m == expectedSailed_ || m == expectedTurned_)) {
        if (now < sentAt_ + 500) return false;
        --next_;  // swallowed, by the overview after a fleet: pressed again
        if (++resent_ > 20) return Stop("arrow " + std::to_string(next_) + " never taken");
      } else if (now < sentAt_ + 100) {
        return false;
      }
      if (next_ == route_.size()) {
        afterRoute = m;
        return false;
      }
      const MarkerStep step = navigator_.StepOf(m, route_[next_]);
      expectedSailed_ = test::MarkerAt(step.sailed);
      expectedTurned_ = test::MarkerAt(step.turned);
      sentAt_ = now;
      return Give(ArrowKey(route_[next_++]));
    }
    const int key = navigator_.NextKey(m, Navigator::Goal::Objective);
    if (key == 0) return Stop("no route to the objective from the marker");
    return Give(ArrowKey(key));
  }

  // The sector's view on the screen as ShowSector leaves it: the voyage waits for an arrow.
  bool SectorShown(const Marker& m) const {
    if (!test::OnScreen(m)) return false;
    const std::vector<uint8_t>& view =
        navigator_.chart().sectors[static_cast<size_t>(test::SectorIndex(m.column, m.row))];
    return game_->screen.pages[static_cast<size_t>(game_->screen.activePage)] == view;
  }

  bool Every(uint64_t ms) {
    if (Millis() < lastTry_ + ms) return false;
    lastTry_ = Millis();
    return true;
  }
  bool Give(const KeyPress& key) {
    recorder_.Key(Millis(), key);
    keys_.push_back(key);
    return true;
  }
  bool Stop(const std::string& why) {
    failure = why;
    recorder_.Finish(Millis());
    quit_ = 3;
    return true;
  }

  Navigator& navigator_;
  std::vector<int> route_;
  int titleItemY_;
  ScriptRecorder recorder_;
  const Game* game_ = nullptr;
  std::deque<KeyPress> keys_;
  PointerSample pointer_;
  PointerLimits limits_;
  std::optional<int> quit_;
  uint64_t releaseAt_ = 0;
  uint64_t lastTry_ = 0;
  uint64_t finalAt_ = 0;
  uint64_t sentAt_ = 0;
  size_t next_ = 0;
  int resent_ = 0;
  Marker expectedSailed_{};
  Marker expectedTurned_{};
};

// Title items, by the pointer's y.
constexpr int kBeginNewQuest = 125;
constexpr int kContinueOldQuest = 150;

struct ReplayCase : test::Case<ReplayCase> {
  std::optional<Marker> saved;  // a saved quest's marker, continued; none: a new quest
  uint32_t seed;
  std::string route;  // arrows as U, L, R, D, each after an optional count
  Marker afterRoute;  // where the marker stands after them
};

std::vector<int> Arrows(const std::string& route) {
  std::vector<int> keys;
  int count = 0;
  for (const char c : route) {
    if (c >= '0' && c <= '9') {
      count = count * 10 + (c - '0');
      continue;
    }
    const int key = c == 'U'   ? test::kUpKey
                    : c == 'L' ? test::kLeftKey
                    : c == 'R' ? test::kRightKey
                               : test::kDownKey;
    keys.insert(keys.end(), static_cast<size_t>(count == 0 ? 1 : count), key);
    count = 0;
  }
  return keys;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string JsonField(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const size_t at = json.find(key);
  if (at == std::string::npos) return "";
  size_t from = at + key.size();
  while (from < json.size() && json[from] == ' ') ++from;
  const size_t to = json.find_first_of(",}\n", from);
  return json.substr(from, to - from);
}

class VoyageReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(VoyageReplayTest, TheObjectiveIsStillReachedAfterwardsInTheHeadlessProgram) {
  const ReplayCase c = GetParam();
  test::PlayFolder folder{test::PlayFolder::Files::Built};
  if (c.saved) {
    GameState s;
    LoadNewQuestDefaults(s);
    const MarkerPlace p = test::PlaceOf(*c.saved);
    s.mapCol = p.mapCol;
    s.mapRow = p.mapRow;
    s.markerX = p.markerX;
    s.markerY = p.markerY;
    const std::vector<uint8_t> bytes = EncodeSavedQuest(SavedQuestOf(s));
    std::ofstream(folder.path() / kSavedQuestFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  Navigator navigator{folder.Data()};
  const fs::path script = folder.path() / "voyage.script";

  // Played here, written down.
  Marker atTheEnd{};
  {
    PlayerHost host(navigator, Arrows(c.route), c.saved ? kContinueOldQuest : kBeginNewQuest,
                    script.string(), c.seed);
    Game g(host, folder.Data());
    host.Play(g);
    EXPECT_EQ(RunGame(g, RunOptions{c.seed}), 0) << host.failure;
    ASSERT_TRUE(host.afterRoute) << host.failure;
    EXPECT_EQ(*host.afterRoute, c.afterRoute) << "the marker after the route";
    ASSERT_TRUE(host.reachedObjective) << host.failure;
    atTheEnd = host.atTheEnd;
  }

  // Replayed by the program.
  std::ofstream(script, std::ios::app) << "state end.json\n";
  const std::string command = "cd '" + folder.path().string() +
                              "' && '" TW_PROGRAM
                              "' --headless --script voyage.script >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string end = FileText(folder.path() / "end.json");
  EXPECT_EQ(JsonField(end, "programState"), "\"FinalScore\"") << end.substr(0, 200);
  EXPECT_EQ(JsonField(end, "mapCol"), std::to_string(atTheEnd.column));
  EXPECT_EQ(JsonField(end, "mapRow"), std::to_string(atTheEnd.row));
  EXPECT_EQ(JsonField(end, "markerX"), std::to_string(atTheEnd.x));
  EXPECT_EQ(JsonField(end, "markerY"), std::to_string(atTheEnd.y));
}

INSTANTIATE_TEST_SUITE_P(
    Traps, VoyageReplayTest,
    ::testing::Values(
        ReplayCase{"continued at sector 4,2, left", Marker{4, 2, 20, 169}, 7, "L", {4, 2, 20, 169}},
        ReplayCase{"continued at sector 2,3, up", Marker{2, 3, 300, 21}, 7, "U", {2, 3, 300, 21}},
        ReplayCase{"continued at sector 1,2, up", Marker{1, 2, 150, 21}, 7, "U", {1, 2, 150, 21}},
        // The shortest route from a new quest's start into such a place: its last arrow
        // once put the marker on land at 3, 2, (300, 169).
        ReplayCase{"new quest, seed 2",
                   std::nullopt,
                   2,
                   "11LD2L4D2L2D2L6D4L4D4L2U2D4L2U4L4U4L2D3L28DL",
                   {4, 2, 20, 169}}),
    test::CaseNames());

}  // namespace
}  // namespace tw
