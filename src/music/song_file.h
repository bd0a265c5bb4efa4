// The song file: a 7-byte head (an identification byte, a saved segment and offset, and L, the
// number of data bytes), then L bytes of song data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tw {

inline constexpr size_t kSongHeadBytes = 7;
inline constexpr size_t kSongBufferBytes = 2996;   // the game's song buffer, 1498 words
inline constexpr size_t kLongestSongData = 65535;  // the most L can say
inline constexpr size_t kLongestSongFile = kSongHeadBytes + kLongestSongData;

// The song data of a file: its L bytes, or nullopt when the file is shorter than its head says.
// Data longer than the song buffer is kept whole.
std::optional<std::vector<uint8_t>> SongFileData(std::span<const uint8_t> file);

// A song file holding `data` (at most 65535 bytes), as the game's tools write it.
std::vector<uint8_t> MakeSongFile(std::span<const uint8_t> data);

}  // namespace tw
