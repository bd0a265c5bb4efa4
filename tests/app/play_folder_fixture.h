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

// Actions at given clock times, run at the end of the host's pass of that millisecond.
class Timeline {
 public:
  explicit Timeline(FakeHost& host) {
    host.onPass = [this](FakeHost& h) {
      for (auto& [ms, action] : actions_) {
        if (ms == h.Millis()) action();
      }
    };
  }
  void At(double seconds, std::function<void()> action) {
    actions_.emplace_back(static_cast<uint64_t>(seconds * 1000 + 0.5), std::move(action));
  }

 private:
  std::vector<std::pair<uint64_t, std::function<void()>>> actions_;
};

}  // namespace tw::test
