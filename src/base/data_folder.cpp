// File access through the data folder, on the POSIX calls: the type is checked before and after
// the open, the open never waits for a writer, and a replacement is renamed into place.
#include "base/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace tw {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (a late write error shows here).
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool IsRegular(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reads up to maxBytes; false on a read error.
bool ReadUpTo(int fd, size_t maxBytes, size_t sizeHint, std::vector<uint8_t>& out) {
  constexpr size_t kChunk = 64 * 1024;
  out.reserve(std::min(maxBytes, sizeHint));
  while (out.size() < maxBytes) {
    const size_t want = std::min(kChunk, maxBytes - out.size());
    const size_t at = out.size();
    out.resize(at + want);
    const ssize_t got = ::read(fd, out.data() + at, want);
    if (got < 0 && errno == EINTR) {
      out.resize(at);
      continue;
    }
    if (got < 0) return false;
    out.resize(at + static_cast<size_t>(got));
    if (got == 0) break;
  }
  return true;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The names in the folder (none when it cannot be listed).
std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

// Every temporary of `name` starts so, whatever its random part.
std::string TemporaryPrefix(std::string_view name) {
  std::string prefix(".");
  prefix.append(name);
  prefix.append(".tmp-");
  return prefix;
}

std::string TemporaryName(std::string_view name, uint64_t draw) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(draw));
  return TemporaryPrefix(name) + digits;
}

uint64_t RandomDraw() {
  try {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
  } catch (const std::exception&) {
    // No source of randomness: the clock's nanoseconds differ from one draw to the next, and a
    // name still taken is drawn again.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<uint64_t>(now.tv_sec) << 32) ^ static_cast<uint64_t>(now.tv_nsec) ^
           (static_cast<uint64_t>(::getpid()) << 20);
  }
}

// A temporary left by a save that was killed: old, and no writer holds its lock (every writer
// holds it until its temporary is renamed or removed, and the system drops it when a writer
// dies). A young one may be a save just begun by another game, which has not yet taken it.
bool IsLeftover(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (std::time(nullptr) - info.st_mtime < DataFolder::kLeftoverSeconds) return false;
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void RemoveLeftovers(const std::filesystem::path& dir, std::string_view name) {
  const std::string prefix = TemporaryPrefix(name);
  for (const std::string& entry : NamesIn(dir)) {
    if (!StartsIgnoringCase(entry, prefix)) continue;
    const std::filesystem::path path = dir / entry;
    Descriptor file(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // Removed while still locked, so no writer can take it between the test and the removal.
    if (file.Valid() && IsLeftover(file.Get())) ::unlink(path.c_str());
  }
}

// Opens a new temporary beside `name`, locked, under a name no other file has; tries again
// under a fresh name when one is taken.
Descriptor CreateTemporary(const std::filesystem::path& dir, std::string_view name,
                           const std::function<uint64_t()>& draw, std::filesystem::path& temp) {
  constexpr int kTries = 64;
  for (int i = 0; i < kTries; ++i) {
    temp = dir / TemporaryName(name, draw ? draw() : RandomDraw());
    Descriptor file(::open(temp.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.Valid()) {
      ::flock(file.Get(), LOCK_EX | LOCK_NB);
      return file;
    }
    if (errno != EEXIST) break;
  }
  return Descriptor(-1);
}

// Makes the rename itself last; best effort, since the new file is already in place.
void FlushFolder(const std::filesystem::path& dir) {
  Descriptor folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(folder.Get());
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

DataFolder::DataFolder(std::filesystem::path dir) : dir_(std::move(dir)), given_(true) {}

std::optional<std::string> DataFolder::NameInFolder(std::string_view name) const {
  if (!given_ || !IsPlainFileName(name)) return std::nullopt;
  if (IsRegular(dir_ / name)) return std::string(name);
  std::vector<std::string> names = NamesIn(dir_);
  std::sort(names.begin(), names.end());
  for (const std::string& candidate : names) {
    if (SameIgnoringCase(candidate, name) && IsRegular(dir_ / candidate)) return candidate;
  }
  return std::nullopt;
}

const std::filesystem::path& DataFolder::Path() const {
  return dir_;
}

std::filesystem::path DataFolder::PathOf(std::string_view name) const {
  return dir_ / name;
}

std::optional<std::vector<uint8_t>> DataFolder::Read(std::string_view name, size_t maxBytes) const {
  const std::optional<std::string> found = NameInFolder(name);
  if (!found) return std::nullopt;
  const std::filesystem::path path = PathOf(*found);
  // NameInFolder has asked already, so devices are never opened at all; the open is
  // non-blocking so that a pipe swapped in between cannot wait for a writer, and fstat then
  // checks what was opened.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::vector<uint8_t> bytes;
  if (!ReadUpTo(file.Get(), maxBytes, static_cast<size_t>(std::max<off_t>(info.st_size, 0)),
                bytes)) {
    return std::nullopt;
  }
  return bytes;
}

bool DataFolder::HasRegularFile(std::string_view name) const {
  return NameInFolder(name).has_value();
}

bool DataFolder::WriteWhole(std::string_view name, std::span<const uint8_t> bytes) const {
  if (!given_ || !IsPlainFileName(name)) return false;
  const std::filesystem::path target = PathOf(NameInFolder(name).value_or(std::string(name)));
  RemoveLeftovers(dir_, name);
  if (failAt_ == WriteStep::Create) return false;
  std::filesystem::path temp;
  Descriptor file = CreateTemporary(dir_, name, draw_, temp);
  if (!file.Valid()) return false;
  // A failing write lets part of the bytes reach the disk first, as when the disk fills up.
  const bool failWrite = failAt_ == WriteStep::Write;
  const bool written =
      WriteAll(file.Get(), failWrite ? bytes.first(bytes.size() / 2) : bytes) && !failWrite;
  const bool flushed = written && failAt_ != WriteStep::Flush && ::fsync(file.Get()) == 0;
  const bool closed = file.Close() && failAt_ != WriteStep::Close;
  const bool renamed = flushed && closed && failAt_ != WriteStep::Rename &&
                       ::rename(temp.c_str(), target.c_str()) == 0;
  if (!renamed) {
    ::unlink(temp.c_str());
    return false;
  }
  FlushFolder(dir_);
  return true;
}

}  // namespace tw
