// Renders a song file to a WAV file through the game's own music player, to listen to a tune and
// measure it. Usage: sngwav SONG OUT.wav [--loops N] [--events]
//   SONG is a .sng file, or bare song data (a Standard MIDI File or a Creative Music File).
//   --loops N renders the song N times in a row (default 2, so the seam can be heard).
//   --events lists every event with the time it is played at.
// Prints the song's length and the levels of what it rendered; exit code 1 for a song the game
// would not play.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "host/wav_writer.h"
#include "music/fm_bank.h"
#include "music/opl_chip.h"
#include "music/sequencer.h"
#include "music/song_file.h"

namespace {

void PrintEvent(void*, uint64_t sample, const tw::SongEvent& e) {
  std::printf("%10.4f s  %02X %3d %3d\n", static_cast<double>(sample) / tw::kMusicSampleRate,
              e.status, e.data1, e.data2);
}

std::vector<uint8_t> SongDataOf(const std::vector<uint8_t>& file) {
  if (file.size() >= 4 &&
      (std::memcmp(file.data(), "MThd", 4) == 0 || std::memcmp(file.data(), "CTMF", 4) == 0))
    return file;
  std::optional<std::vector<uint8_t>> data = tw::SongFileData(file);
  if (!data) {
    std::cerr << "the file is shorter than its head says: the game would not play it\n";
    std::exit(1);
  }
  if (data->size() > tw::kSongBufferBytes)
    std::cerr << "note: " << data->size() << " bytes of song data, more than the game's "
              << tw::kSongBufferBytes << "-byte song buffer (played whole)\n";
  return *data;
}

double Decibels(double level) {
  return level > 0 ? 20 * std::log10(level / 32768.0) : -999;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: sngwav SONG OUT.wav [--loops N] [--events]\n";
    return 2;
  }
  int loops = 2;
  bool events = false;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--loops" && i + 1 < argc) {
      loops = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--events") {
      events = true;
    } else {
      std::cerr << "unknown option " << arg << "\n";
      return 2;
    }
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  const std::vector<uint8_t> data = SongDataOf(file);
  std::string why;
  std::optional<tw::Song> song = tw::ReadSong(data, &why);
  if (!song) {
    std::cerr << "not played: " << why << "\n";
    return 1;
  }
  const size_t eventCount = song->events.size();
  const bool midi = song->format == tw::SongFormat::StandardMidi;

  std::unique_ptr<tw::OplChip> chip = tw::MakeEmulatedChip(tw::kMusicSampleRate);
  tw::Sequencer sequencer(*chip, tw::GeneralMidiBank());
  if (events) sequencer.SetListener(PrintEvent, nullptr);
  if (!sequencer.Play(std::make_shared<const tw::Song>(std::move(*song)), loops)) {
    std::cerr << "not played: the song is shorter than one sample\n";
    return 1;
  }
  const uint64_t loop = sequencer.LoopSamples();
  std::printf("%s, %zu events, %zu bytes; one round %.3f s (%llu samples)\n",
              midi ? "Standard MIDI File" : "Creative Music File", eventCount, data.size(),
              static_cast<double>(loop) / tw::kMusicSampleRate,
              static_cast<unsigned long long>(loop));

  tw::WavWriter wav(argv[2], tw::kMusicSampleRate);
  if (!wav.Good()) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  // The rounds, then a second of the last notes' release.
  uint64_t left = loop * static_cast<uint64_t>(loops) + tw::kMusicSampleRate;
  std::vector<int16_t> block(2 * 4096);
  double sumSquares = 0;
  int peak = 0;
  uint64_t clipped = 0, samples = 0;
  while (left > 0) {
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(left, block.size() / 2));
    std::span<int16_t> part(block.data(), 2 * frames);
    sequencer.Render(part);
    for (int16_t s : part) {
      const int magnitude = std::abs(static_cast<int>(s));
      peak = std::max(peak, magnitude);
      if (magnitude >= 32767) ++clipped;
      sumSquares += static_cast<double>(s) * s;
    }
    samples += part.size();
    wav.Append(part);
    left -= frames;
  }
  if (!wav.Finish()) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  std::printf("peak %.1f dBFS, RMS %.1f dBFS, %llu samples at full scale\n", Decibels(peak),
              Decibels(std::sqrt(sumSquares / static_cast<double>(samples))),
              static_cast<unsigned long long>(clipped));
  return 0;
}
