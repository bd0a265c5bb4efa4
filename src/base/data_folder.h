// The folder the game reads its data files from and writes its saved quest to. Every file access
// of the game goes through here: reads are bounded and take regular files only, so a directory,
// a device or a pipe with a data file's name reads as missing and never blocks; writes replace
// the old file whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tw {

class DataFolder {
 public:
  // No folder at all: nothing reads, nothing is written (a game that was given no folder never
  // falls back on the current one).
  DataFolder() = default;
  explicit DataFolder(std::filesystem::path dir);

  const std::filesystem::path& Path() const;

  // At most maxBytes of the named file; nullopt when it is missing, not a regular file, or
  // cannot be read (a read error part way counts as unreadable, never as a shorter file).
  std::optional<std::vector<uint8_t>> Read(std::string_view name, size_t maxBytes) const;

  bool HasRegularFile(std::string_view name) const;

  // The whole file or nothing: a temporary file in the same folder, flushed, renamed over the
  // old one; false (and the old file untouched, no temporary left) on any failure.
  bool WriteWhole(std::string_view name, std::span<const uint8_t> bytes) const;

  // The named file's full path, for messages.
  std::filesystem::path PathOf(std::string_view name) const;

  // For tests: the step of WriteWhole that fails (as the system would fail it) from now on.
  enum class WriteStep { None, Create, Write, Flush, Close, Rename };
  void FailWritesAt(WriteStep step) { failAt_ = step; }

 private:
  std::filesystem::path dir_;
  bool given_ = false;
  WriteStep failAt_ = WriteStep::None;
};

// A plain file name: not empty, no folder part, not "." or "..". The folder hands out nothing
// outside itself.
bool IsPlainFileName(std::string_view name);

}  // namespace tw
