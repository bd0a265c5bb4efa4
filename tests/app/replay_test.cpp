// A session recorded with --record replays exactly, and the idle passes the waiting loops
// make change nothing but the number of passes: the same scripted session played three ways
// ends in the same state, on the same screen, with the same F12 screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/flow.h"
#include "display/screen.h"
#include "game/game.h"
#include "host/forwarding_host.h"
#include "host/host.h"
#include "host/host_test_files.h"
#include "host/script.h"
#include "play_folder_fixture.h"
#include "state/state_json.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Passes the host's work on unchanged, counting the passes; with `idle` off every idle pass is
// made a plain one, as if the game promised nothing.
class CountingHost final : public ForwardingHost {
 public:
  CountingHost(std::unique_ptr<Host> inner, bool idle)
      : ForwardingHost(std::move(inner)), idle_(idle) {}
  void Pass() override {
    ++passes;
    Inner().Pass();
  }
  void IdlePass(uint64_t until) override {
    ++passes;
    if (idle_) {
      Inner().IdlePass(until);
    } else {
      Inner().Pass();
    }
  }

  uint64_t passes = 0;

 private:
  bool idle_;
};

struct Outcome {
  std::string state;
  std::vector<uint8_t> pixels;
  std::vector<Rgb6> palette;
  uint64_t millis = 0;
  uint64_t passes = 0;
  // Each F12 screenshot's size and hash, sorted (their names come from the time of day).
  std::vector<std::pair<size_t, size_t>> screenshots;
};

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Run {
  std::vector<ScriptCommand> script;
  bool idle = true;
  std::string recordPath;
};

Outcome Play(const Run& run) {
  test::PlayFolder folder(test::PlayFolder::Files::Built);
  const fs::path shots = folder.path() / "shots";
  fs::create_directories(shots);
  HeadlessOptions options;
  options.scriptPath = "session";
  options.recordPath = run.recordPath;
  options.seed = 7;
  options.screenshotFolder = shots;
  CountingHost host(MakeHeadlessHost(options, run.script), run.idle);
  Outcome out;
  {
    Game g(host, folder.Data());
    EXPECT_EQ(RunGame(g, RunOptions{ScriptSeed(run.script).value_or(7)}), 0);
    out.state = StateJson(g.state);
    out.pixels.assign(g.screen.VisiblePixels(),
                      g.screen.VisiblePixels() + g.screen.width * g.screen.height);
    out.palette.assign(g.screen.palette.begin(), g.screen.palette.end());
  }
  out.millis = host.Millis();
  out.passes = host.passes;
  for (const fs::directory_entry& e : fs::directory_iterator(shots)) {
    const std::string bytes = FileBytes(e.path());
    out.screenshots.emplace_back(bytes.size(), std::hash<std::string>{}(bytes));
  }
  std::sort(out.screenshots.begin(), out.screenshots.end());
  return out;
}

// The credits, the title, a new quest's briefing, the voyage rocked on the open sea until the
// fleet is met, then the control room and its screens: a chart, the quit question answered No,
// the periscope, the arsenal and the statistics, with two F12 screenshots on the way.
std::string Session() {
  std::string s = "seed 7\nwait 5.2\nkey Enter\nwait 0.5\nclick 160 124\n";
  for (int i = 0; i < 100; ++i) s += "wait 0.5\nkey a\n";
  for (int i = 0; i < 60; ++i) s += "wait 0.2\nkey Left\nwait 0.2\nkey Right\n";
  s += "wait 1\nmove 209 109\nwait 0.5\nclick 209 109\nwait 3\nkey F12\nkey Escape\nwait 1\n";
  s += "key Escape\nwait 0.5\nkey n\nwait 2\nmove 150 60\nwait 0.3\nclick 150 60\nwait 2.5\n";
  s += "key Escape\nwait 1\nclick 90 120\nwait 1\nkey Escape\nwait 1\nclick 44 179\nwait 1.5\n";
  s += "key F12\nkey Escape\nwait 1.2\n";
  return s;
}

TEST(ReplayTest, ARecordedSessionAndAnIdleRunReplayPassForPass) {
  test::TempDir dir;
  const std::string recording = (dir / "session.script").string();
  const std::vector<ScriptCommand> script = ParseScript(Session(), "session");

  const Outcome recorded = Play({script, true, recording});
  const Outcome replayed = Play({LoadScript(recording), true, ""});
  const Outcome busy = Play({script, false, ""});

  ASSERT_EQ(recorded.state.find("\"shipCount\": 0,"), std::string::npos)
      << "the session met no fleet";
  ASSERT_EQ(recorded.screenshots.size(), 2u);

  for (const Outcome* other : {&replayed, &busy}) {
    const char* which = other == &replayed ? "the replay" : "the run without idle passes";
    EXPECT_EQ(other->millis, recorded.millis) << which;
    EXPECT_EQ(other->state, recorded.state) << which;
    EXPECT_TRUE(other->pixels == recorded.pixels) << which;
    EXPECT_TRUE(other->palette == recorded.palette) << which;
    EXPECT_EQ(other->screenshots, recorded.screenshots) << which;
  }
  EXPECT_EQ(replayed.passes, recorded.passes) << "a replay makes the passes the session made";
  EXPECT_LT(recorded.passes * 2, busy.passes) << "the waiting loops let the clock jump";
}

}  // namespace
}  // namespace tw
