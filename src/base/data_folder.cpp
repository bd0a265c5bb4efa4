// File access through the data folder, on the POSIX calls: the type is checked before and after
// the open, the open never waits for a writer, and a replacement is renamed into place.
#include "base/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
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
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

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

// A name in the same folder that no other writer uses: hidden, with the process and a counter.
std::filesystem::path TemporaryBeside(const std::filesystem::path& dir, std::string_view name) {
  static std::atomic<unsigned> counter{0};
  std::string temp = ".";
  temp += name;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return dir / temp;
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

const std::filesystem::path& DataFolder::Path() const {
  return dir_;
}

std::filesystem::path DataFolder::PathOf(std::string_view name) const {
  return dir_ / name;
}

std::optional<std::vector<uint8_t>> DataFolder::Read(std::string_view name, size_t maxBytes) const {
  if (!given_ || !IsPlainFileName(name)) return std::nullopt;
  const std::filesystem::path path = PathOf(name);
  // Asking first keeps devices from being opened at all; the open is non-blocking so that a
  // pipe swapped in between cannot wait for a writer, and fstat then checks what was opened.
  if (!IsRegular(path)) return std::nullopt;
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
  return given_ && IsPlainFileName(name) && IsRegular(PathOf(name));
}

bool DataFolder::WriteWhole(std::string_view name, std::span<const uint8_t> bytes) const {
  if (!given_ || !IsPlainFileName(name)) return false;
  const std::filesystem::path temp = TemporaryBeside(dir_, name);
  if (failAt_ == WriteStep::Create) return false;
  Descriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
  if (!file.Valid()) return false;
  // A failing write lets part of the bytes reach the disk first, as when the disk fills up.
  const bool failWrite = failAt_ == WriteStep::Write;
  const bool written =
      WriteAll(file.Get(), failWrite ? bytes.first(bytes.size() / 2) : bytes) && !failWrite;
  const bool flushed = written && failAt_ != WriteStep::Flush && ::fsync(file.Get()) == 0;
  const bool closed = file.Close() && failAt_ != WriteStep::Close;
  const bool renamed = flushed && closed && failAt_ != WriteStep::Rename &&
                       ::rename(temp.c_str(), PathOf(name).c_str()) == 0;
  if (!renamed) {
    ::unlink(temp.c_str());
    return false;
  }
  FlushFolder(dir_);
  return true;
}

}  // namespace tw
