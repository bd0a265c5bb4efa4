// What the fuzz targets share: a folder for the files they hand to the game, a small game on
// the test host playing in it, and the check that turns a broken promise into a finding.
#pragma once

#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "fake_host.h"
#include "game/game.h"

namespace tw::fuzz {

// A broken promise of the code under test: the fuzzer keeps the input that broke it.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Any single or double from the input's bits, the infinities and NaNs included: the provider's
// own reals are always finite, and a real the game reads may be anything.
inline float AnyFloat(FuzzedDataProvider& in) {
  return std::bit_cast<float>(in.ConsumeIntegral<uint32_t>());
}
inline double AnyDouble(FuzzedDataProvider& in) {
  return std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
}

// A folder of the process's own under the temporary folder (TMPDIR), removed at its end.
class FuzzFolder {
 public:
  FuzzFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tidewolf-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
    path_ = pattern;
  }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  // The file holds exactly `bytes` (no flush to disk: the game reads it at once). It is written
  // over in place and then cut, so the pages of the last input's file are used again.
  void Write(std::string_view name, std::span<const uint8_t> bytes) const {
    const int fd = ::open((path_ / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    Require(fd >= 0, "the input's file can be opened for the game");
    const auto size = static_cast<ssize_t>(bytes.size());
    const bool written = ::pwrite(fd, bytes.data(), bytes.size(), 0) == size &&
                         ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    Require(written, "the input can be written for the game");
  }

  DataFolder Data() const { return DataFolder(path_); }

 private:
  std::filesystem::path path_;
};

inline const FuzzFolder& Folder() {
  static const FuzzFolder folder;
  return folder;
}

// One game on the test host for the whole run, playing in the fuzzer's folder, set back before
// each input to what a new one holds (a new game costs more than most inputs), so that an input
// plays alike whatever came before it. A key is always waiting: every key wait ends at once.
class FuzzGame {
 public:
  static Game& Fresh() {
    static FuzzGame game;
    game.Reset();
    return game.g_;
  }

 private:
  FuzzGame() {
    host_.onPass = [](FakeHost& h) {
      if (h.keys.empty()) h.Type(' ');
    };
  }

  void Reset() {
    host_.keys.clear();
    host_.pointer = {};
    host_.quit.reset();
    host_.AdvanceTo(0);
    g_.screen = newScreen_;  // the same pages, so the host's view of the screen holds
    g_.state = newState_;
    g_.events = Events{};
    g_.mouse = MouseDriverState{};
    g_.rng = Random{};
    g_.lastPanelLabel.clear();
  }

  FakeHost host_;
  Game g_{host_, Folder().Data()};
  const Screen newScreen_;
  const GameState newState_;
};

}  // namespace tw::fuzz
