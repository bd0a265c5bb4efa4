// What every song the readers let through promises the player.
#pragma once

#include <algorithm>
#include <optional>

#include "fuzz_support.h"
#include "music/song.h"

namespace tw::fuzz {

// An empty optional passes, since a reader may refuse its input.
inline void CheckSong(const std::optional<Song>& song) {
  if (!song) return;
  // This must come before the length check below, which divides by it.
  Require(song->unitsPerSecond > 0, "a song has a time base");
  Require(song->length > 0, "a song lasts some time");
  Require(song->length / song->unitsPerSecond <= kLongestSongSeconds,
          "a song lasts at most an hour");
  // The strict comparison lets events share a time: 0, 5, 5 passes, while 0, 5, 3 does not.
  Require(std::is_sorted(song->events.begin(), song->events.end(),
                         [](const SongEvent& a, const SongEvent& b) { return a.time < b.time; }),
          "the events are in time order");
  for (const SongEvent& e : song->events) {
    Require(e.time <= song->length, "every event falls within the song");
    // Statuses from 0xF0 up are system messages, which belong to no channel.
    Require(e.status >= 0x80 && e.status <= 0xEF, "every event is a channel message");
    Require(e.data1 < 0x80 && e.data2 < 0x80, "data bytes are below 0x80");
  }
  Require(song->format == SongFormat::StandardMidi || !song->instruments.empty(),
          "a Creative Music File brings its instruments");
}

}  // namespace tw::fuzz
