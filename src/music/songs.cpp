#include "music/songs.h"

namespace tw {

// The music player arrives with the song files; until then the game plays in silence.
void PlaySong(Game&, float, std::string_view) {}

}  // namespace tw
