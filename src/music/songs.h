// The background music: PlaySong starts or stops a tune.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tw {

struct Game;

// The modes of PlaySong.
inline constexpr float kStopSong = 0;
inline constexpr float kPlaySong = 1;

// kPlaySong: the song NAME (from NAME.sng) plays over and over from its beginning, replacing
// any tune playing. kStopSong: the music stops and the player shuts down. Any other mode:
// nothing. Returns at once; a missing or unplayable song file leaves the game silent.
void PlaySong(Game& g, float mode, std::string_view name);

// Reads the song file's head, then its L data bytes into songBuffer from its first byte (a song
// longer than the buffer makes it longer). A missing file, or one shorter than its L, leaves
// the buffer as it was.
void BloadSong(Game& g, std::string_view file, std::vector<uint8_t>& songBuffer);

}  // namespace tw
