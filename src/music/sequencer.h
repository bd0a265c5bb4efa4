// The sequencer: plays a song's events on its device (the FM driver, or the General MIDI
// synthesizer) at their sample, clocked by the count of samples rendered, never by wall time. A
// song that repeats starts again in the same sample its end falls on, so a loop lasts exactly its
// length.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "music/fm_bank.h"
#include "music/fm_device.h"
#include "music/midi_device.h"
#include "music/opl_chip.h"
#include "music/song.h"

namespace tw {

inline constexpr int kMusicSampleRate = 44100;

// How long after a song stops the device is still rendered, for its notes' release to fade: no
// instrument of the bank (nor a SoundFont's, with its reverberation) takes longer to go quiet.
inline constexpr uint64_t kQuietAfterFrames = 10 * kMusicSampleRate;

class Sequencer {
 public:
  // The FM driver on this chip: the chip and bank must outlive the sequencer.
  Sequencer(OplChip& chip, const FmBank& bank, int sampleRate = kMusicSampleRate);
  // Another device, which must outlive the sequencer.
  explicit Sequencer(MidiDevice& device, int sampleRate = kMusicSampleRate);

  // Starts the song from its beginning (any song playing is stopped first). When it ends, repeat
  // is decreased by one and the song starts again unless repeat has reached 0, so a repeat of 0
  // or below loops until stopped. False, and nothing plays, for a song shorter than one sample.
  bool Play(std::shared_ptr<const Song> song, int repeat);
  // Ends playback and silences every voice.
  void Stop();
  bool Playing() const { return song_ != nullptr; }

  // Renders interleaved stereo frames, playing every event that falls on them.
  void Render(std::span<int16_t> frames);
  // Plays every event that falls on the next `frames` frames, as Render does, without making
  // the sound: for a run nobody listens to.
  void Skip(size_t frames);

  // The sample, from the start of the song, the next frame rendered will be.
  uint64_t Position() const { return now_ - songStart_; }
  uint64_t LoopSamples() const { return loopSamples_; }

  // Sees every event as it is played, with the sample it falls on (for tests and tools); a
  // device with a lead is told it that much sooner.
  using Listener = void (*)(void* context, uint64_t sample, const SongEvent& event);
  void SetListener(Listener listener, void* context) {
    listener_ = listener;
    listenerContext_ = context;
  }

  MidiDevice& Device() { return device_; }

 private:
  // Renders into `frames` when given, else only keeps time.
  void Advance(size_t total, std::span<int16_t>* frames);
  void PlayDueEvents();

  std::unique_ptr<FmDevice> fm_;  // the device, when made on a chip
  MidiDevice& device_;
  int sampleRate_;
  std::shared_ptr<const Song> song_;
  std::vector<uint64_t> eventSamples_;  // each event's sample within a loop
  uint64_t loopSamples_ = 0;
  int repeat_ = 0;
  size_t next_ = 0;
  uint64_t now_ = 0;  // frames rendered since the sequencer was made
  uint64_t loopStart_ = 0;
  uint64_t songStart_ = 0;
  uint64_t quietFrom_ = 0;  // from here on, without a song, the device is silent
  Listener listener_ = nullptr;
  void* listenerContext_ = nullptr;
};

// The sample of a time of the song at the rate: rounded down, exact for any time the readers let
// through.
uint64_t SampleOf(uint64_t time, uint64_t unitsPerSecond, int sampleRate);

}  // namespace tw
