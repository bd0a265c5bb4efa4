/*
 * Converts between a song file and its bare data, taking L as little-endian from bytes 5 and 6 of
 * the head. Reading checks only the sizes; writing leaves the saved segment and offset zero.
 */
#include "music/song_file.h"

#include <algorithm>

namespace tw {

namespace {
constexpr uint8_t kSongFileId = 0xFD;
}

std::optional<std::vector<uint8_t>> SongFileData(std::span<const uint8_t> file) {
  if (file.size() < kSongHeadBytes) return std::nullopt;
  const size_t length = static_cast<size_t>(file[5] | (file[6] << 8));
  // The check above keeps this subtraction from wrapping. Bytes beyond the L are ignored.
  if (file.size() - kSongHeadBytes < length) return std::nullopt;
  const auto begin = file.begin() + kSongHeadBytes;
  return std::vector<uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(length));
}

std::vector<uint8_t> MakeSongFile(std::span<const uint8_t> data) {
  const size_t length = std::min(data.size(), kLongestSongData);
  std::vector<uint8_t> file(kSongHeadBytes + length, 0);
  file[0] = kSongFileId;
  file[5] = static_cast<uint8_t>(length & 0xFF);
  file[6] = static_cast<uint8_t>(length >> 8);
  std::copy_n(data.begin(), length, file.begin() + kSongHeadBytes);
  return file;
}

}  // namespace tw
