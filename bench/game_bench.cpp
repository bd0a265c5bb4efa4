// The whole game in the headless host on the built data files: start-up to the first intro
// frame, and an hour of play (fleets sought on the voyage and met in the control room) in
// game seconds per CPU second, with the waiting loops' idle passes and with every pass made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/flow.h"
#include "base/data_folder.h"
#include "display/screen.h"
#include "game/game.h"
#include "host/forwarding_host.h"
#include "host/host.h"
#include "host/script.h"

namespace tw {
namespace {

// Ends the run at the first pass that finds something on the screen (the first frame of the
// intro the window would show), or makes every idle pass a plain one, around the headless host.
class BenchHost final : public ForwardingHost {
 public:
  BenchHost(std::unique_ptr<Host> inner, bool stopAtFirstFrame, bool idle)
      : ForwardingHost(std::move(inner)), stop_(stopAtFirstFrame), idle_(idle) {}
  void AttachScreen(const Screen* s) override {
    screen_ = s;
    ForwardingHost::AttachScreen(s);
  }
  void Pass() override {
    Inner().Pass();
    NoteFirstFrame();
  }
  void IdlePass(uint64_t until) override {
    if (idle_) {
      Inner().IdlePass(until);
    } else {
      Inner().Pass();
    }
    NoteFirstFrame();
  }
  std::optional<int> QuitRequested() const override {
    if (stop_ && shown_) return 0;
    return ForwardingHost::QuitRequested();
  }

 private:
  void NoteFirstFrame() {
    if (!stop_ || shown_ || !screen_) return;
    const uint8_t* pixels = screen_->VisiblePixels();
    shown_ = std::any_of(pixels, pixels + screen_->width * screen_->height,
                         [](uint8_t p) { return p != 0; });
  }

  bool stop_;
  bool idle_;
  const Screen* screen_ = nullptr;
  bool shown_ = false;
};

double CpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Plays the script on the built data files; returns the game's clock at the end, in seconds.
double Play(const std::string& script, bool stopAtFirstFrame, bool idle) {
  HeadlessOptions options;
  options.scriptPath = "bench";
  BenchHost host(MakeHeadlessHost(options, ParseScript(script, "bench")), stopAtFirstFrame, idle);
  Game g(host, DataFolder(TW_DATA_DIR));
  RunGame(g, RunOptions{7u});
  return static_cast<double>(host.Millis()) / 1000.0;
}

void BM_StartUpToFirstIntroFrame(benchmark::State& state) {
  double gameSeconds = 0;
  for (auto _ : state) gameSeconds += Play("wait 10\n", true, true);
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartUpToFirstIntroFrame)->Unit(benchmark::kMillisecond);

// The credits, the title, invulnerability (Alt+V), a new quest's briefing; then forty rounds
// of rocking the voyage's marker until a fleet is met and a minute in the control room.
std::string AnHourOfPlay() {
  std::string s = "wait 5.2\nkey Enter\nwait 0.5\nkey Alt+V\nwait 0.5\nclick 160 124\n";
  for (int i = 0; i < 100; ++i) s += "wait 0.5\nkey a\n";
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 60; ++i) s += "wait 0.2\nkey Left\nwait 0.2\nkey Right\n";
    s += "move 150 60\nwait 30\nmove 230 150\nwait 30\n";
  }
  return s;
}

void HourOfPlay(benchmark::State& state, bool idle) {
  const std::string script = AnHourOfPlay();
  double gameSeconds = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    gameSeconds += Play(script, false, idle);
    cpuSeconds += CpuSeconds() - start;
  }
  state.counters["game_s_per_cpu_s"] = gameSeconds / cpuSeconds;
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
}

void BM_HourOfPlayIdlePasses(benchmark::State& state) {
  HourOfPlay(state, true);
}
void BM_HourOfPlayEveryPass(benchmark::State& state) {
  HourOfPlay(state, false);
}
BENCHMARK(BM_HourOfPlayIdlePasses)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_HourOfPlayEveryPass)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace tw
