// Helpers for the picture tests: a temporary folder for the game's data files (the game is
// pointed at it), and byte writers for the files put in it.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "display/screen.h"

namespace tw::test {

using Bytes = std::vector<uint8_t>;

// Owns its directory: the destructor deletes it with everything in it, so a DataFolder from Data()
// is of use only while this object lives.
class TempDataFolder {
 public:
  TempDataFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running at once apart; the counter separates folders
    // within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("tidewolf-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an earlier run may hold stale files under this
    // name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDataFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the directory while the other object still used it.
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  DataFolder Data() const { return DataFolder(path_); }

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
};

// Low byte first: 0x1234 is stored as 34 12. The vector is not grown, so it must already reach at
// + 2 bytes.
inline void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xff);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v & 0xffff));
  Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// Each screen's own active page is compared, even where their indexes differ; palettes and other
// pages are ignored.
inline bool SamePixels(const Screen& a, const Screen& b) {
  return a.pages[static_cast<size_t>(a.activePage)] == b.pages[static_cast<size_t>(b.activePage)];
}

}  // namespace tw::test
