// A song read from its bytes: the channel messages of a Standard MIDI File or a Creative Music
// File on one time line, with the CMF's own FM instruments. The readers refuse anything not well
// formed, so the player never meets a song it cannot play to its end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw {

// One channel message: status 0x80..0xEF and its data bytes (data2 is 0 for the one-byte kinds).
struct SongEvent {
  uint64_t time = 0;  // in the song's time units, from its beginning
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
};

// The FM voice settings of one instrument, in the order a CMF instrument record holds them:
// modulator and carrier characteristic (0x20), scaling and level (0x40), attack and decay (0x60),
// sustain and release (0x80), wave select (0xE0), then feedback and connection (0xC0).
struct FmInstrument {
  std::array<uint8_t, 11> bytes{};
  bool operator==(const FmInstrument&) const = default;
};

enum class SongFormat { StandardMidi, CreativeMusic };

struct Song {
  SongFormat format = SongFormat::StandardMidi;
  uint64_t unitsPerSecond = 1;            // the time base of every time below
  uint64_t length = 0;                    // when the song ends; always above 0
  std::vector<SongEvent> events;          // in time order; events at one time keep the file's order
  std::vector<FmInstrument> instruments;  // a CMF's own (never empty for a CMF)
};

// The channels a song's messages address.
inline constexpr int kMidiChannels = 16;

// Songs longer than this are refused: no tune of the game comes near it, and it bounds the time
// arithmetic.
inline constexpr uint64_t kLongestSongSeconds = 3600;

// The most events a song may hold for each second it lasts, ten times what a MIDI cable carries.
// Every round plays all its events: a round of a few samples crowded with events would be played
// thousands of times a second, more than any player keeps up with.
inline constexpr uint64_t kMostEventsPerSecond = 10000;

// The song in `data` ("MThd" or "CTMF" first); nullopt, with the reason in *why, when the data is
// neither or not well formed.
std::optional<Song> ReadSong(std::span<const uint8_t> data, std::string* why = nullptr);
std::optional<Song> ReadStandardMidi(std::span<const uint8_t> data, std::string* why = nullptr);
std::optional<Song> ReadCreativeMusic(std::span<const uint8_t> data, std::string* why = nullptr);

}  // namespace tw
