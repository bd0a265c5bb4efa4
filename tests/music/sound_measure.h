// A song rendered through the game's player (its sequencer, FM driver and emulated chip) and
// measured as a listener would: levels in dB, pitches in cents, the level of one tone in a mix.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "music/fm_bank.h"
#include "music/opl_chip.h"
#include "music/sequencer.h"
#include "music/song.h"
#include "music/song_bytes.h"

namespace tw::test {

// A plain sine: the modulator silent, the carrier held at full level, released at once.
inline constexpr FmInstrument kSineInstrument = {
    {0x21, 0x21, 0x3F, 0x00, 0xF0, 0xF0, 0x0F, 0x0F, 0, 0, 0x00}};

// Every program the sine; program 2 (1 from zero) the same sine 12 dB quieter; drum 35 the sine
// at key 30.
inline FmBank SineBank() {
  FmBank bank;
  bank.programs.fill(kSineInstrument);
  bank.programs[1].bytes[3] = 16;
  bank.drums[35] = FmDrum{kSineInstrument, 30, true};
  return bank;
}

enum class Side { Left = 0, Right = 1 };

// Interleaved stereo frames at kMusicSampleRate.
struct Sound {
  std::vector<int16_t> frames;

  size_t FrameAt(double seconds) const {
    return std::min(frames.size() / 2,
                    static_cast<size_t>(std::lround(seconds * kMusicSampleRate)));
  }
  std::vector<double> Part(double from, double to, Side side) const {
    std::vector<double> out;
    for (size_t f = FrameAt(from); f < FrameAt(to); ++f)
      out.push_back(frames[2 * f + static_cast<size_t>(side)]);
    return out;
  }
};

// The song's bytes played through the player for `seconds`; repeat as Sequencer::Play takes it.
inline Sound Render(const Bytes& songBytes, const FmBank& bank, double seconds, int repeat = 0) {
  Sound sound;
  std::optional<Song> song = ReadSong(songBytes);
  EXPECT_TRUE(song.has_value());
  if (!song) return sound;
  std::unique_ptr<OplChip> chip = MakeEmulatedChip(kMusicSampleRate);
  Sequencer sequencer(*chip, bank);
  EXPECT_TRUE(sequencer.Play(std::make_shared<const Song>(std::move(*song)), repeat));
  sound.frames.resize(2 * static_cast<size_t>(std::lround(seconds * kMusicSampleRate)));
  sequencer.Render(sound.frames);
  return sound;
}

// Quieter than anything the chip makes short of nothing at all.
inline constexpr double kSilenceDb = -120;

inline double Decibels(double amplitude) {
  return amplitude <= 0 ? kSilenceDb : std::max(kSilenceDb, 20 * std::log10(amplitude / 32768.0));
}

// The RMS level of one side between two times, in dB of full scale.
inline double LevelDb(const Sound& sound, double from, double to, Side side = Side::Left) {
  const std::vector<double> part = sound.Part(from, to, side);
  double sum = 0;
  for (double s : part) sum += s * s;
  return part.empty() ? kSilenceDb : Decibels(std::sqrt(sum / static_cast<double>(part.size())));
}

// The pitch of a single tone between two times: the rising zero crossings, each placed between
// its two samples, counted over the time from the first to the last.
inline double PitchHz(const Sound& sound, double from, double to, Side side = Side::Left) {
  const std::vector<double> part = sound.Part(from, to, side);
  double first = -1, last = -1;
  int periods = -1;
  for (size_t i = 1; i < part.size(); ++i) {
    if (part[i - 1] < 0 && part[i] >= 0) {
      const double at = static_cast<double>(i - 1) + part[i - 1] / (part[i - 1] - part[i]);
      if (first < 0) first = at;
      last = at;
      ++periods;
    }
  }
  return periods > 0 ? periods * kMusicSampleRate / (last - first) : 0;
}

inline double Cents(double hz, double referenceHz) {
  return 1200 * std::log2(hz / referenceHz);
}

inline double KeyHz(double key) {
  return 440.0 * std::pow(2.0, (key - 69) / 12);
}

// The level of the tone at `hz` in the mix between two times (a Hann window; the RMS of the tone
// alone, in dB of full scale): tones a few bins apart do not reach one another.
inline double ToneDb(const Sound& sound, double from, double to, double hz,
                     Side side = Side::Left) {
  const std::vector<double> part = sound.Part(from, to, side);
  const double n = static_cast<double>(part.size());
  double re = 0, im = 0, windowSum = 0;
  for (size_t i = 0; i < part.size(); ++i) {
    const double t = static_cast<double>(i);
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / n);
    const double phase = 2 * std::numbers::pi * hz * t / kMusicSampleRate;
    re += w * part[i] * std::cos(phase);
    im += w * part[i] * std::sin(phase);
    windowSum += w;
  }
  const double amplitude = 2 * std::hypot(re, im) / windowSum;
  return Decibels(amplitude / std::numbers::sqrt2);
}

// The FM voice of a note: key `key` on MIDI channel `channel` (0-15) from `on` to `off` ticks.
struct Note {
  uint32_t on = 0, off = 0;
  uint8_t key = 69, velocity = 100, channel = 0;
};

// Timed channel messages into one track: `at` in ticks, sorted here, then End of Track.
struct Timed {
  uint32_t at = 0;
  std::vector<uint8_t> message;
};

inline Bytes Track(std::vector<Timed> events, uint32_t endTick) {
  std::stable_sort(events.begin(), events.end(),
                   [](const Timed& a, const Timed& b) { return a.at < b.at; });
  Bytes out;
  uint32_t now = 0;
  for (const Timed& e : events) {
    const Bytes delta = Vlq(e.at - now);
    out.insert(out.end(), delta.begin(), delta.end());
    out.insert(out.end(), e.message.begin(), e.message.end());
    now = e.at;
  }
  const Bytes end = End(endTick - now);
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

inline void Add(std::vector<Timed>& events, const Note& n) {
  events.push_back({n.on, {static_cast<uint8_t>(0x90 | n.channel), n.key, n.velocity}});
  events.push_back({n.off, {static_cast<uint8_t>(0x80 | n.channel), n.key, 0}});
}

// At 100 ticks a quarter note and 120 beats a minute, a tick is 5 ms.
inline constexpr uint16_t kFiveMsTicks = 100;
inline constexpr double kTickSeconds = 0.005;

// How like noise the sound is between two times over a band of frequencies: the spectral
// flatness (the geometric over the arithmetic mean of the power, Hann-windowed). A steady tone or
// a buzz of harmonics is near 0, white noise near 0.56.
inline double Flatness(const Sound& sound, double from, double to, double lowHz, double highHz,
                       Side side = Side::Left) {
  const std::vector<double> part = sound.Part(from, to, side);
  const size_t n = part.size();
  double logSum = 0, sum = 0;
  int bins = 0;
  for (size_t k = static_cast<size_t>(lowHz * static_cast<double>(n) / kMusicSampleRate);
       static_cast<double>(k) * kMusicSampleRate / static_cast<double>(n) < highHz; ++k) {
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i), size = static_cast<double>(n);
      const double w = (0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / size)) * part[i];
      const double phase = 2 * std::numbers::pi * static_cast<double>(k) * t / size;
      re += w * std::cos(phase);
      im += w * std::sin(phase);
    }
    const double power = re * re + im * im + 1e-9;
    logSum += std::log(power);
    sum += power;
    ++bins;
  }
  return bins == 0 ? 0 : std::exp(logSum / bins) / (sum / bins);
}

// The loudest 5 ms of the sound, in dB of full scale, and how long after the start the sound
// has fallen `dropDb` below it for good.
struct Envelope {
  double peakDb = kSilenceDb;
  double fallSeconds = 0;
};

inline Envelope EnvelopeOf(const Sound& sound, double dropDb, Side side = Side::Left) {
  constexpr double kStep = 0.005;
  const double seconds = static_cast<double>(sound.frames.size() / 2) / kMusicSampleRate;
  std::vector<double> levels;
  for (double t = 0; t + kStep <= seconds; t += kStep)
    levels.push_back(LevelDb(sound, t, t + kStep, side));
  Envelope e;
  for (double l : levels) e.peakDb = std::max(e.peakDb, l);
  for (size_t i = levels.size(); i-- > 0;) {
    if (levels[i] > e.peakDb - dropDb) {
      e.fallSeconds = static_cast<double>(i + 1) * kStep;
      break;
    }
  }
  return e;
}

}  // namespace tw::test
