// Helpers for the picture tests: a temporary folder that is the current folder while it lives
// (the game reads its pictures from there), and byte writers for the files put in it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/screen.h"

namespace tw::test {

using Bytes = std::vector<uint8_t>;

class CurrentTempFolder {
 public:
  CurrentTempFolder() : previous_(std::filesystem::current_path()) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tidewolf-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~CurrentTempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  CurrentTempFolder(const CurrentTempFolder&) = delete;
  CurrentTempFolder& operator=(const CurrentTempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(path_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

inline void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xff);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v & 0xffff));
  Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

inline bool SamePixels(const Screen& a, const Screen& b) {
  return a.pages[static_cast<size_t>(a.activePage)] == b.pages[static_cast<size_t>(b.activePage)];
}

}  // namespace tw::test
