// The song readers: the input as a whole song file (its 7-byte head, then the data) and as bare
// song data, through ReadSong and each format's own reader.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "music/song.h"
#include "music/song_file.h"
#include "song_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw;
  const std::span<const uint8_t> bytes(data, size);
  if (const std::optional<std::vector<uint8_t>> songData = SongFileData(bytes)) {
    fuzz::Require(songData->size() + kSongHeadBytes <= size, "the song data lie within the file");
    fuzz::CheckSong(ReadSong(*songData));
  }
  std::string why;
  const std::optional<Song> song = ReadSong(bytes, &why);
  fuzz::Require(song.has_value() || !why.empty(), "a refused song says why");
  fuzz::CheckSong(song);
  fuzz::CheckSong(ReadStandardMidi(bytes));
  fuzz::CheckSong(ReadCreativeMusic(bytes));
  return 0;
}
