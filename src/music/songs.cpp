#include "music/songs.h"

#include <algorithm>
#include <string>

#include "base/data_folder.h"
#include "game/game.h"
#include "music/music_player.h"
#include "music/song_file.h"

namespace tw {

void BloadSong(Game& g, std::string_view file, std::vector<uint8_t>& songBuffer) {
  // The game names its songs in capitals, the files are in lower case: the folder finds either.
  const std::optional<std::vector<uint8_t>> bytes = g.data.Read(file, kLongestSongFile);
  if (!bytes) return;
  const std::optional<std::vector<uint8_t>> data = SongFileData(*bytes);
  if (!data) return;  // shorter than its head says: the buffer stays zero
  // Songs longer than the buffer are read whole rather than cut.
  if (data->size() > songBuffer.size()) songBuffer.resize(data->size(), 0);
  std::copy(data->begin(), data->end(), songBuffer.begin());
}

void PlaySong(Game& g, float mode, std::string_view name) {
  if (mode == kStopSong) {
    MusicStop(g);
    MusicShutdown(g);
    return;
  }
  if (mode != kPlaySong) return;
  MusicInit(g);
  std::vector<uint8_t> songBuffer(kSongBufferBytes, 0);
  BloadSong(g, std::string(name) + ".sng", songBuffer);
  MusicPlay(g, -1, songBuffer);
}  // songBuffer goes here: the player keeps its own copy

}  // namespace tw
