// The background music: PlaySong starts or stops a tune.
#pragma once

#include <string_view>

namespace tw {

struct Game;

// mode 1 plays the song NAME (from NAME.sng) over and over; mode 0 stops the music.
void PlaySong(Game& g, float mode, std::string_view name);

}  // namespace tw
