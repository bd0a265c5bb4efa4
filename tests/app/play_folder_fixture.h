// For tests that play the game: a temporary folder to play in (holding the built data files, or
// stand-ins for the files the start-up check wants: empty ones and a new quest's saved quest)
// and a timeline of things to do.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/flow.h"
#include "assets/saved_quest_format.h"
#include "base/data_folder.h"
#include "fake_host.h"
#include "game/game.h"

namespace tw::test {

// A temporary folder to play in for the life of the object; removed afterwards. The game is
// pointed at it (Data()); the process's own folder never changes.
class PlayFolder {
 public:
  enum class Files { Empty, Built };

  explicit PlayFolder(Files files) {
    namespace fs = std::filesystem;
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("tidewolf-play-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* name : kRequiredFileNames) std::ofstream(dir_ / name) << "";
    WriteNewQuest();
    if (files == Files::Built) {
      for (const fs::directory_entry& e : fs::directory_iterator(TW_DATA_DIR)) {
        fs::copy_file(e.path(), dir_ / e.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
  }
  ~PlayFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  PlayFolder(const PlayFolder&) = delete;
  PlayFolder& operator=(const PlayFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }

  // The saved quest of a quest just begun, as the game is delivered with it ("Continue old
  // quest" finds an empty one damaged).
  void WriteNewQuest() const {
    GameState s;
    LoadNewQuestDefaults(s);
    const std::vector<uint8_t> bytes = EncodeSavedQuest(SavedQuestOf(s));
    std::ofstream(dir_ / kSavedQuestFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  DataFolder Data() const { return DataFolder(dir_); }

 private:
  std::filesystem::path dir_;
};

// Actions at given clock times, or that long after the first pass at which a mark holds, run
// at the end of the host's pass of that millisecond; and things to do on every pass.
class Timeline {
 public:
  explicit Timeline(FakeHost& host) {
    host.onPass = [this](FakeHost& h) {
      for (const auto& hook : everyPass_) hook();
      for (auto& [ms, action] : actions_) {
        if (ms == h.Millis()) action();
      }
      for (Relative& r : relative_) {
        if (r.markedAt == kUnmarked && r.mark()) r.markedAt = h.Millis();
        if (r.markedAt != kUnmarked && r.markedAt + r.ms == h.Millis()) r.action();
      }
    };
  }
  void At(double seconds, std::function<void()> action) {
    actions_.emplace_back(Millis(seconds), std::move(action));
  }
  void After(std::function<bool()> mark, double seconds, std::function<void()> action) {
    relative_.push_back({std::move(mark), Millis(seconds), kUnmarked, std::move(action)});
  }
  void EveryPass(std::function<void()> hook) { everyPass_.push_back(std::move(hook)); }

 private:
  static constexpr uint64_t kUnmarked = ~uint64_t{0};
  struct Relative {
    std::function<bool()> mark;
    uint64_t ms;
    uint64_t markedAt;
    std::function<void()> action;
  };
  static uint64_t Millis(double seconds) { return static_cast<uint64_t>(seconds * 1000 + 0.5); }

  std::vector<std::pair<uint64_t, std::function<void()>>> actions_;
  std::vector<Relative> relative_;
  std::vector<std::function<void()>> everyPass_;
};

// For tests that want a leg at sea: keys for the waits of the briefing, then Left and Right in
// turn, which rock the marker on the open sea of the start until the voyage meets its fleet.
// Call Steer on every pass; it types only into empty keyboard buffers.
class Pilot {
 public:
  void Steer(FakeHost& host, const Game& g) {
    const ProgramState state = g.state.programState;
    if (state == ProgramState::AtSea && last_ != ProgramState::AtSea) ++arrivals_;
    last_ = state;
    if (!host.keys.empty() || !g.events.keys.empty()) return;
    if (state == ProgramState::Briefing && host.Millis() % 100 == 0) host.Type('a');
    if (state == ProgramState::LegSetUp) {
      host.keys.push_back(KeyPress{0, static_cast<uint8_t>(left_ ? 75 : 77), 0});
      left_ = !left_;
    }
  }
  // How often a leg has reached the game loop.
  int Arrivals() const { return arrivals_; }

 private:
  ProgramState last_ = ProgramState::Starting;
  int arrivals_ = 0;
  bool left_ = true;
};

}  // namespace tw::test
