// The three songs as built: each a well-formed song file whose Standard MIDI File fits the song
// buffer, lasts at least 30 seconds, has several voices and loops cleanly; and each played by the
// game's own player is heard, without clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/host_test_files.h"
#include "music/fm_bank.h"
#include "music/opl_chip.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_bytes.h"
#include "music/song_file.h"

namespace tw {
namespace {

using Bytes = std::vector<uint8_t>;

// What a strict reading of a song file found; `fault` is empty when it is well formed.
struct SongFacts {
  std::string fault;
  std::vector<int> trackEnds;  // in ticks
  double seconds = 0;
  std::set<int> voices;  // channels that play notes
};

// Checks a song file byte by byte, without the game's own parser, so the two can be compared. Read
// goes through the head, each track and then the tempo list; each step returns an empty string or
// the first fault, which ends the reading. Position, tempos and programmed channels build up in
// the members, so use one Reader for one Read. The bytes are held by reference and must outlive
// it.
class Reader {
 public:
  explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

  SongFacts Read() {
    SongFacts facts;
    facts.fault = ReadFile(facts);
    return facts;
  }

 private:
  // Measures against end_, which is the end of the file between tracks and the end of the chunk
  // inside one.
  bool Has(size_t n) const { return at_ + n <= end_; }
  // Reads big-endian, as MIDI files store numbers: 01 E0 gives 480. It checks no bounds, so call
  // Has first.
  uint32_t Big(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | bytes_[at_++];
    return v;
  }
  // Seven bits a byte, high bit set on all but the last: 81 48 gives 1 * 128 + 72 = 200. A fourth
  // byte that still asks for more is refused, as the MIDI file format allows four at most.
  bool VarLen(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (!Has(1)) return false;
      const uint8_t b = bytes_[at_++];
      value = value << 7 | (b & 0x7Fu);
      if (!(b & 0x80)) return true;
    }
    return false;
  }

  std::string ReadFile(SongFacts& facts) {
    if (bytes_.size() < 7 || bytes_[0] != 0xFD) return "no song head";
    // Low byte first, unlike the MIDI data after it: B4 0B is 2996. The seven bytes of the head
    // are not counted.
    const size_t length = size_t{bytes_[5]} | size_t{bytes_[6]} << 8;
    if (length != bytes_.size() - 7) return "the head's length is not the data's";
    if (length > 2996) return "over the 2996 bytes of the song buffer";
    at_ = 7;
    end_ = bytes_.size();
    // Fourteen bytes cover the tag, the length and the three header words, so the Big calls below
    // stay in bounds.
    if (!Has(14) || std::string(bytes_.begin() + 7, bytes_.begin() + 11) != "MThd")
      return "no MThd";
    at_ += 4;
    if (Big(4) != 6) return "header length";
    const uint32_t format = Big(2);
    const uint32_t tracks = Big(2);
    ticks_ = Big(2);
    if (format > 1 || tracks == 0 || (format == 0 && tracks != 1)) return "format";
    // A set high bit would mean time-code division, for which the seconds computed here would not
    // hold.
    if (ticks_ == 0 || ticks_ >= 0x8000) return "division is not ticks per quarter note";
    for (uint32_t t = 0; t < tracks; ++t) {
      // The previous track narrowed end_ to its own chunk; without this the next track's head
      // would seem out of reach.
      end_ = bytes_.size();
      if (!Has(8) || std::string(bytes_.begin() + static_cast<long>(at_),
                                 bytes_.begin() + static_cast<long>(at_ + 4)) != "MTrk") {
        return "no MTrk " + std::to_string(t);
      }
      at_ += 4;
      const uint32_t chunk = Big(4);
      if (!Has(chunk)) return "track " + std::to_string(t) + " runs past the end";
      end_ = at_ + chunk;
      const std::string fault = ReadTrack(facts);
      if (!fault.empty()) return "track " + std::to_string(t) + ": " + fault;
    }
    if (at_ != bytes_.size()) return "bytes after the last track";
    return Seconds(facts);
  }

  // Reads events until End of Track, the only way out without a fault. Delta times add up to the
  // track's time in ticks.
  std::string ReadTrack(SongFacts& facts) {
    uint32_t time = 0;
    uint8_t status = 0;
    std::map<std::pair<int, int>, int> sounding;  // (channel, note) -> notes on
    while (true) {
      uint32_t delta;
      if (!VarLen(delta)) return "bad delta time";
      time += delta;
      if (!Has(1)) return "no event after a delta time";
      // Running status: a byte without the high bit is already data, and the previous status
      // applies again.
      if (bytes_[at_] & 0x80) status = bytes_[at_++];
      if (status == 0) return "data without a status";
      if (status == 0xFF) {
        if (!Has(1)) return "truncated meta event";
        const uint8_t type = bytes_[at_++];
        uint32_t n;
        if (!VarLen(n) || !Has(n)) return "truncated meta event";
        if (type == 0x51) {
          if (n != 3) return "Set Tempo of the wrong length";
          tempos_.emplace_back(time, Big(3));
        } else {
          at_ += n;
        }
        if (type == 0x2F) {
          if (at_ != end_) return "events after End of Track";
          for (const auto& [note, count] : sounding) {
            if (count != 0) return "a note still sounds at the loop's end";
          }
          facts.trackEnds.push_back(static_cast<int>(time));
          return "";
        }
        status = 0;  // a meta event ends running status
        continue;
      }
      if (status >= 0xF0) return "system exclusive in a song of ours";
      const int kind = status >> 4;
      const int channel = status & 15;
      // Program change and channel pressure carry one data byte, the other channel events two.
      const size_t data = (kind == 0xC || kind == 0xD) ? 1 : 2;
      if (!Has(data)) return "truncated channel event";
      for (size_t i = 0; i < data; ++i) {
        if (bytes_[at_ + i] & 0x80) return "a status byte where data belongs";
      }
      const int note = bytes_[at_];
      const int velocity = data == 2 ? bytes_[at_ + 1] : 0;
      at_ += data;
      if (kind == 0xC) programmed_.insert(channel);
      if (kind == 0x9 && velocity > 0) {
        // The set is shared by the tracks and filled in file order, so a program in an earlier
        // track counts for a later one.
        if (!programmed_.count(channel)) return "a note before its channel's program";
        // Tests the count before the increment: a second strike needs the first to have ended.
        if (sounding[{channel, note}]++ != 0) return "a note struck while it sounds";
        facts.voices.insert(channel);
      } else if (kind == 0x8 || kind == 0x9) {
        // A note-on with velocity 0 lands here too, since MIDI treats it as a note-off. The count
        // before the decrement must be exactly 1.
        if (sounding[{channel, note}]-- != 1) return "a note ended that does not sound";
      }
    }
  }

  // The length of the loop in seconds, through the tempo changes; every track ends there.
  std::string Seconds(SongFacts& facts) {
    if (tempos_.empty()) return "no Set Tempo";
    for (int end : facts.trackEnds) {
      if (end != facts.trackEnds[0]) return "the tracks end at different times";
    }
    // Tempos were gathered track by track, so they need putting in order of time.
    std::sort(tempos_.begin(), tempos_.end());
    uint32_t at = 0;
    // The MIDI default of 120 beats a minute, in force until the first Set Tempo.
    uint32_t usPerQuarter = 500000;
    for (const auto& [time, tempo] : tempos_) {
      if (tempo == 0) return "tempo 0";
      // Each stretch is timed at the tempo before the change. At 480 ticks a quarter and 500000
      // microseconds, 960 ticks make 1 second.
      facts.seconds += double(time - at) * usPerQuarter / 1e6 / ticks_;
      at = time;
      usPerQuarter = tempo;
    }
    // The stretch from the last tempo change to the end, which the loop does not cover.
    facts.seconds += (facts.trackEnds[0] - double(at)) * usPerQuarter / 1e6 / ticks_;
    return "";
  }

  const Bytes& bytes_;
  size_t at_ = 0;
  size_t end_ = 0;
  uint32_t ticks_ = 0;
  std::vector<std::pair<uint32_t, uint32_t>> tempos_;
  std::set<int> programmed_;
};

Bytes ReadBuilt(const std::string& name) {
  const std::string text = test::ReadFile(std::filesystem::path(TW_DATA_DIR) / name);
  return Bytes(text.begin(), text.end());
}

TEST(BuiltSongsTest, EachIsAWellFormedLoopOfAtLeastThirtySecondsWithSeveralVoices) {
  for (const char* name : {"subsong.sng", "seasong.sng", "iraq.sng"}) {
    const SongFacts facts = Reader(ReadBuilt(name)).Read();
    EXPECT_EQ(facts.fault, "") << name;
    EXPECT_GE(facts.seconds, 30.0) << name;
    EXPECT_LE(facts.seconds, 90.0) << name << ": a loop this long was not meant";
    EXPECT_GE(facts.voices.size(), 3u) << name;
  }
}

// The reader above must itself refuse what is wrong, or the test proves nothing.
TEST(BuiltSongsTest, TheCheckRefusesBrokenSongs) {
  const Bytes good = ReadBuilt("iraq.sng");
  ASSERT_EQ(Reader(good).Read().fault, "");

  Bytes longer = good;
  longer.push_back(0);
  EXPECT_EQ(Reader(longer).Read().fault, "the head's length is not the data's");

  Bytes cut = good;
  cut.resize(cut.size() - 1);
  // Makes the head agree with the shortened data, so that the length check passes and the fault
  // has to be found inside the track.
  cut[5] = static_cast<uint8_t>((cut.size() - 7) & 0xFF);
  cut[6] = static_cast<uint8_t>((cut.size() - 7) >> 8);
  EXPECT_NE(Reader(cut).Read().fault, "");

  Bytes noEnd = good;
  // The file ends in FF 2F 00, so the second byte from the end is the type. As 01 it is an empty
  // text event, and the track then runs out without an End of Track.
  noEnd[noEnd.size() - 2] = 0x01;  // the last track's End of Track becomes another meta event
  EXPECT_NE(Reader(noEnd).Read().fault, "");
}

// Level relative to 16-bit full scale. The -35 dB limit below is an RMS of about 583; silence
// gives minus infinity and fails it.
double Decibels(double level) {
  return 20 * std::log10(level / 32768.0);
}

// One round of each song through the game's reader, sequencer and FM synthesis: as long as the
// song says, loud enough to hear (RMS above -35 dBFS) and never at full scale.
TEST(BuiltSongsTest, EachPlaysAudiblyWithoutClippingForItsLength) {
  for (const char* name : {"subsong.sng", "seasong.sng", "iraq.sng"}) {
    const Bytes file = ReadBuilt(name);
    const SongFacts facts = Reader(file).Read();
    std::optional<Bytes> data = SongFileData(file);
    ASSERT_TRUE(data.has_value()) << name;
    std::string why;
    std::optional<Song> song = ReadSong(*data, &why);
    ASSERT_TRUE(song.has_value()) << name << ": " << why;

    std::unique_ptr<OplChip> chip = MakeEmulatedChip(kMusicSampleRate);
    Sequencer sequencer(*chip, GeneralMidiBank());
    ASSERT_TRUE(sequencer.Play(std::make_shared<const Song>(std::move(*song)), 1)) << name;
    // Two independent readings of the same file must agree on its length to within one frame.
    EXPECT_NEAR(static_cast<double>(sequencer.LoopSamples()), facts.seconds * kMusicSampleRate, 1)
        << name;

    // Room for 4096 stereo frames, two interleaved samples each.
    std::vector<int16_t> block(2 * 4096);
    double sumSquares = 0;
    int peak = 0;
    uint64_t left = sequencer.LoopSamples();
    while (left > 0) {
      // The last block is cut to what is left: 10000 frames go as 4096, 4096 and 1808, so nothing
      // of a second round is measured.
      const size_t frames = static_cast<size_t>(std::min<uint64_t>(left, block.size() / 2));
      std::span<int16_t> part(block.data(), 2 * frames);
      sequencer.Render(part);
      for (int16_t sample : part) {
        // Widened first, because the magnitude of -32768 does not fit 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        sumSquares += static_cast<double>(sample) * sample;
      }
      left -= frames;
    }
    const double rms = std::sqrt(sumSquares / (2.0 * static_cast<double>(sequencer.LoopSamples())));
    EXPECT_GT(Decibels(rms), -35.0) << name;
    EXPECT_LT(peak, 32767) << name << ": clipped";
  }
}

// The battle tune's bass plays each bar's chord from its root, as the tune's source lists the
// chords (D minor: Dm Dm Bb A, Dm Dm Bb C, Dm Dm Bb A, Gm Gm Bb A, Gm Bb C A): the lowest note
// the bass channel strikes in each bar, as the player plays it, is that root.
TEST(BuiltSongsTest, TheBattleTunesBassIsOnEachBarsRoot) {
  enum : int { C = 0, D = 2, G = 7, A = 9, Bb = 10 };
  const int roots[] = {D, D, Bb, A, D, D, Bb, C, D, D, Bb, A, G, G, Bb, A, G, Bb, C, A};
  constexpr int kBassChannel = 2;  // channel 3
  constexpr double kBarSeconds = 4 * 60.0 / 144;

  std::optional<Bytes> data = SongFileData(ReadBuilt("subsong.sng"));
  ASSERT_TRUE(data.has_value());
  std::optional<Song> song = ReadSong(*data);
  ASSERT_TRUE(song.has_value());
  test::RecordingChip chip;
  Sequencer sequencer(chip, GeneralMidiBank());
  std::map<int, int> lowest;  // bar (from 0) -> the lowest bass key struck in it
  sequencer.SetListener(
      [](void* context, uint64_t sample, const SongEvent& e) {
        if (e.status != (0x90 | kBassChannel) || e.data2 == 0) return;
        const int bar =
            static_cast<int>(static_cast<double>(sample) / kMusicSampleRate / kBarSeconds + 1e-6);
        auto& bars = *static_cast<std::map<int, int>*>(context);
        bars[bar] = bars.count(bar) ? std::min(bars[bar], int{e.data1}) : e.data1;
      },
      &lowest);
  ASSERT_TRUE(sequencer.Play(std::make_shared<const Song>(std::move(*song)), 1));
  sequencer.Skip(static_cast<size_t>(sequencer.LoopSamples()));
  ASSERT_EQ(lowest.size(), std::size(roots));
  for (int bar = 0; bar < static_cast<int>(std::size(roots)); ++bar)
    EXPECT_EQ(lowest[bar] % 12, roots[bar]) << "bar " << bar + 1;
}

}  // namespace
}  // namespace tw
