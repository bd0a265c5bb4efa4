// The folder the game reads its data files from and writes its saved quest to. Every file access
// of the game goes through here: reads are bounded and take regular files only, so a directory,
// a device or a pipe with a data file's name reads as missing and never blocks; writes replace
// the old file whole or not at all. A name is found without regard to letter case (a folder
// copied from a system that wrote IRAQ.SNG plays as well), the exact name first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

  // The name under which the folder holds `name` as a regular file: `name` itself when it is
  // one, otherwise the first (in byte order) of those whose name differs from it in letter case
  // only; nullopt when there is none.
  std::optional<std::string> NameInFolder(std::string_view name) const;

  // The whole file or nothing: a temporary file in the same folder, flushed, renamed over the
  // old one (over the file NameInFolder finds, so a save replaces the quest it continued); false
  // (and the old file untouched, no temporary left) on any failure. The temporary's name is
  // random, so no leftover can stand in its way; leftovers of saves killed part way (older than
  // kLeftoverSeconds and locked by no writer) are removed first.
  bool WriteWhole(std::string_view name, std::span<const uint8_t> bytes) const;

  // A temporary younger than this may be a save another game is making just now.
  static constexpr int kLeftoverSeconds = 60;

  // The named file's full path, for messages.
  std::filesystem::path PathOf(std::string_view name) const;

  // For tests: the step of WriteWhole that fails (as the system would fail it) from now on.
  enum class WriteStep { None, Create, Write, Flush, Close, Rename };
  void FailWritesAt(WriteStep step) { failAt_ = step; }
  // For tests: where the random part of the temporaries' names comes from.
  void NameTemporariesFrom(std::function<uint64_t()> draw) { draw_ = std::move(draw); }

 private:
  std::filesystem::path dir_;
  bool given_ = false;
  WriteStep failAt_ = WriteStep::None;
  std::function<uint64_t()> draw_;
};

// A plain file name: not empty, no folder part, not "." or "..". The folder hands out nothing
// outside itself.
bool IsPlainFileName(std::string_view name);

}  // namespace tw
