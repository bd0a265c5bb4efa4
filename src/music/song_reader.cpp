#include <algorithm>
#include <cstring>

#include "music/midi_stream.h"
#include "music/song.h"

namespace tw {
namespace {

constexpr uint32_t kDefaultTempo = 500000;  // microseconds a quarter note: 120 beats a minute
constexpr uint64_t kMicrosPerSecond = 1000000;
constexpr size_t kMidiHeadBytes = 14;
constexpr size_t kChunkHeadBytes = 8;
constexpr size_t kCmfHeadBytes = 40;
constexpr size_t kCmfRecordBytes = 16;
constexpr uint16_t kCmfVersionOneZero = 0x0100;

std::optional<Song> Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

bool Fails(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// Comparing at with the size first keeps the subtraction from wrapping, so any offset may be asked
// about.
bool Begins(std::span<const uint8_t> data, size_t at, const char* tag) {
  return at <= data.size() && data.size() - at >= 4 && std::memcmp(data.data() + at, tag, 4) == 0;
}

// Neither this nor the two readers below check bounds: the caller must have made sure the bytes
// are there.
uint32_t Big16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint32_t>((d[at] << 8) | d[at + 1]);
}
uint32_t Big32(std::span<const uint8_t> d, size_t at) {
  return (Big16(d, at) << 16) | Big16(d, at + 2);
}
uint16_t Little16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}

// How a Standard MIDI File's ticks become time: by the tempo in force (ticks a quarter note), or
// a fixed number a second (SMPTE frames a second times ticks a frame).
struct Timing {
  bool byTempo = true;
  uint64_t unitsPerTick = 1;  // SMPTE only
};

// Puts tick events on the song's time line from `start` on: by tempo, time = ticks x
// microseconds a quarter, counted in 1/division microseconds, so every tempo segment adds an
// exact whole number; by SMPTE, each tick a whole number of units. The song's length becomes
// the end tick's time.
bool PlaceOnTimeLine(std::vector<TickEvent>& ticks, uint64_t endTick, const Timing& timing,
                     uint64_t start, Song& song, std::string* why) {
  std::stable_sort(ticks.begin(), ticks.end(),
                   [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
  const uint64_t latest = kLongestSongSeconds * song.unitsPerSecond;
  uint64_t tempo = kDefaultTempo, lastTick = 0, time = start;
  auto advance = [&](uint64_t tick) {
    time += (tick - lastTick) * (timing.byTempo ? tempo : timing.unitsPerTick);
    lastTick = tick;
    return time <= latest;
  };
  for (const TickEvent& e : ticks) {
    if (!advance(e.tick)) return Fails(why, "the song is longer than an hour");
    if (e.status == kTempoStatus) {
      tempo = e.tempo;  // meaningless under SMPTE time
    } else {
      song.events.push_back(SongEvent{time, e.status, e.data1, e.data2});
    }
  }
  if (!advance(endTick)) return Fails(why, "the song is longer than an hour");
  song.length = time;
  return true;
}

std::optional<Timing> NoTiming(std::string* why, std::string reason) {
  Fails(why, std::move(reason));
  return std::nullopt;
}

// The time base of a division: ticks a quarter note, or SMPTE frames a second (24, 25, 29.97
// written as 29, or 30, negated in the high byte) and ticks a frame.
std::optional<Timing> TimingOf(uint32_t division, Song& song, std::string* why) {
  if ((division & 0x8000) == 0) {
    if (division == 0) return NoTiming(why, "a division of 0 ticks a quarter note");
    song.unitsPerSecond = uint64_t{division} * kMicrosPerSecond;
    return Timing{};
  }
  const int frames = 256 - static_cast<int>(division >> 8);
  const uint64_t ticksPerFrame = division & 0xFF;
  if (frames != 24 && frames != 25 && frames != 29 && frames != 30)
    return NoTiming(why, "SMPTE frames a second other than 24, 25, 29.97 and 30");
  if (ticksPerFrame == 0) return NoTiming(why, "0 ticks an SMPTE frame");
  if (frames == 29) {  // 30000/1001 frames a second: each tick 1001 units of 1/30000 frame
    song.unitsPerSecond = 30000 * ticksPerFrame;
    return Timing{false, 1001};
  }
  song.unitsPerSecond = static_cast<uint64_t>(frames) * ticksPerFrame;
  return Timing{false, 1};
}

// Within kMostEventsPerSecond over the song's length (exact: the product fits 128 bits).
bool FewEnoughEvents(const Song& song) {
  // Multiplied out instead of dividing, so nothing is rounded: at 100 units a second, a song of
  // length 1 may hold 100 events, as 100 x 100 <= 10000 x 1.
  const unsigned __int128 events = song.events.size();
  return events * song.unitsPerSecond <=
         static_cast<unsigned __int128>(kMostEventsPerSecond) * song.length;
}

}  // namespace

std::optional<Song> ReadStandardMidi(std::span<const uint8_t> data, std::string* why) {
  if (!Begins(data, 0, "MThd")) return Refuse(why, "no MThd header");
  if (data.size() < kMidiHeadBytes) return Refuse(why, "the header is cut off");
  const uint32_t headLength = Big32(data, 4);
  if (headLength < 6 || headLength > data.size() - kChunkHeadBytes)
    return Refuse(why, "the header chunk has a wrong length");
  const uint32_t format = Big16(data, 8), trackCount = Big16(data, 10), division = Big16(data, 12);
  if (format > 2) return Refuse(why, "only formats 0, 1 and 2 are played");
  if (trackCount == 0 || (format == 0 && trackCount != 1))
    return Refuse(why, "a wrong number of tracks for the format");
  Song song;
  song.format = SongFormat::StandardMidi;
  const std::optional<Timing> timing = TimingOf(division, song, why);
  if (!timing) return std::nullopt;

  // Formats 0 and 1 play their tracks together; format 2's are patterns played one after
  // another, each from its own start (and at 120 beats a minute until its own Set Tempo).
  std::vector<TickEvent> ticks;
  uint64_t endTick = 0;
  size_t at = kChunkHeadBytes + headLength;
  for (uint32_t track = 0; track < trackCount;) {
    if (data.size() - at < kChunkHeadBytes) return Refuse(why, "fewer tracks than the header says");
    const uint32_t length = Big32(data, at + 4);
    const bool isTrack = Begins(data, at, "MTrk");
    at += kChunkHeadBytes;
    if (length > data.size() - at) return Refuse(why, "a chunk runs past the end of the data");
    if (isTrack) {
      const StreamResult r = ReadEventStream(data.subspan(at, length), ticks);
      if (!r.ok) return Refuse(why, "track " + std::to_string(track) + ": " + r.why);
      endTick = std::max(endTick, r.endTick);
      ++track;
      if (format == 2) {
        if (!PlaceOnTimeLine(ticks, endTick, *timing, song.length, song, why)) return std::nullopt;
        ticks.clear();
        endTick = 0;
      }
    }
    at += length;  // chunks of other kinds are skipped, as the format asks
  }
  if (format != 2 && !PlaceOnTimeLine(ticks, endTick, *timing, 0, song, why)) return std::nullopt;
  if (song.length == 0) return Refuse(why, "the song lasts no time");
  if (!FewEnoughEvents(song)) return Refuse(why, "more than 10000 events a second");
  return song;
}

std::optional<Song> ReadCreativeMusic(std::span<const uint8_t> data, std::string* why) {
  if (data.size() < kCmfHeadBytes || !Begins(data, 0, "CTMF")) return Refuse(why, "no CTMF header");
  const uint16_t version = Little16(data, 4);
  const size_t instrumentsAt = Little16(data, 6), musicAt = Little16(data, 8);
  const uint16_t ticksPerSecond = Little16(data, 12);
  // Version 1.0 holds the count in a single byte; for other versions it is 16 bits wide.
  const size_t instrumentCount =
      version == kCmfVersionOneZero ? data[36] : size_t{Little16(data, 36)};
  if (ticksPerSecond == 0) return Refuse(why, "0 clock ticks a second");
  if (instrumentCount == 0) return Refuse(why, "no instruments");
  // The offset is compared first so that the subtraction cannot wrap.
  if (instrumentsAt > data.size() ||
      instrumentCount * kCmfRecordBytes > data.size() - instrumentsAt)
    return Refuse(why, "the instrument block runs past the end of the data");
  if (musicAt >= data.size()) return Refuse(why, "the music block lies past the end of the data");

  Song song;
  song.format = SongFormat::CreativeMusic;
  for (size_t i = 0; i < instrumentCount; ++i) {
    FmInstrument instrument;
    // Records lie 16 bytes apart, but only the first 11 are kept, the size of FmInstrument.
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(instrumentsAt + i * kCmfRecordBytes),
                instrument.bytes.size(), instrument.bytes.begin());
    song.instruments.push_back(instrument);
  }
  std::vector<TickEvent> ticks;
  // The stream gets everything from musicAt to the end of the data, as no length of the music
  // block is read.
  const StreamResult r = ReadEventStream(data.subspan(musicAt), ticks);
  if (!r.ok) return Refuse(why, "music block: " + r.why);
  // The clock ticks of the header time the music; tempo events carry no weight here.
  song.unitsPerSecond = ticksPerSecond;
  if (r.endTick > kLongestSongSeconds * ticksPerSecond)
    return Refuse(why, "the song is longer than an hour");
  // A single stream needs no merging, so the events keep the order they were read in.
  for (const TickEvent& e : ticks) {
    if (e.status != kTempoStatus)
      song.events.push_back(SongEvent{e.tick, e.status, e.data1, e.data2});
  }
  song.length = r.endTick;
  if (song.length == 0) return Refuse(why, "the song lasts no time");
  if (!FewEnoughEvents(song)) return Refuse(why, "more than 10000 events a second");
  return song;
}

std::optional<Song> ReadSong(std::span<const uint8_t> data, std::string* why) {
  if (Begins(data, 0, "MThd")) return ReadStandardMidi(data, why);
  if (Begins(data, 0, "CTMF")) return ReadCreativeMusic(data, why);
  return Refuse(why, "neither a Standard MIDI File nor a Creative Music File");
}

}  // namespace tw
