/*
 * Turns a song's event times into sample positions and feeds the events to the device between
 * stretches of sound. Play computes the positions once; Advance, behind both Render and Skip,
 * alternates PlayDueEvents with runs that stop where the next event or round end is due, counting
 * frames in now_.
 */
#include "music/sequencer.h"

#include <algorithm>

namespace tw {

// Multiplying before dividing loses only the final fraction, and needs 128 bits: time 1500 at 1000
// units a second and 44100 Hz gives 66150. unitsPerSecond must not be 0.
uint64_t SampleOf(uint64_t time, uint64_t unitsPerSecond, int sampleRate) {
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(time) * static_cast<unsigned>(sampleRate);
  return static_cast<uint64_t>(scaled / unitsPerSecond);
}

Sequencer::Sequencer(OplChip& chip, const FmBank& bank, int sampleRate)
    : fm_(std::make_unique<FmDevice>(chip, bank)), device_(*fm_), sampleRate_(sampleRate) {
  device_.Reset(SongFormat::StandardMidi, {});
}

Sequencer::Sequencer(MidiDevice& device, int sampleRate)
    : device_(device), sampleRate_(sampleRate) {
  device_.Reset(SongFormat::StandardMidi, {});
}

bool Sequencer::Play(std::shared_ptr<const Song> song, int repeat) {
  Stop();
  if (!song) return false;
  const uint64_t loop = SampleOf(song->length, song->unitsPerSecond, sampleRate_);
  // A round of no samples would never move loopStart_ on, and an endlessly repeating song would
  // trap PlayDueEvents in its loop.
  if (loop == 0) return false;
  eventSamples_.clear();
  eventSamples_.reserve(song->events.size());
  for (const SongEvent& e : song->events)
    eventSamples_.push_back(SampleOf(e.time, song->unitsPerSecond, sampleRate_));
  device_.Reset(song->format, song->instruments);
  song_ = std::move(song);
  loopSamples_ = loop;
  repeat_ = repeat;
  next_ = 0;
  loopStart_ = now_;
  songStart_ = now_;
  return true;
}

void Sequencer::Stop() {
  if (song_) quietFrom_ = now_ + kQuietAfterFrames;
  song_.reset();
  device_.Silence();
  loopSamples_ = 0;
}

// Plays the events due at the current sample; at the song's end, after its last events, starts
// the next round or ends.
void Sequencer::PlayDueEvents() {
  // The device hears its messages its lead before their samples.
  const uint64_t ahead = now_ + device_.Lead();
  while (song_) {
    if (next_ < eventSamples_.size()) {
      const uint64_t due = loopStart_ + eventSamples_[next_];
      if (due > ahead) return;
      const SongEvent& e = song_->events[next_++];
      if (listener_) listener_(listenerContext_, std::max(due, now_) - songStart_, e);
      device_.Message(e.status, e.data1, e.data2);
      continue;
    }
    if (loopStart_ + loopSamples_ > ahead) return;
    if (repeat_ > 0 && --repeat_ == 0) {
      song_.reset();
      quietFrom_ = now_ + kQuietAfterFrames;
      device_.ReleaseAll();
      return;
    }
    // Counted from the old start, not from now_: with a lead of 32 and rounds of 1000 samples the
    // first turn comes at frame 968, yet the next round starts at 1000.
    loopStart_ += loopSamples_;
    next_ = 0;
    device_.NewRound();  // each round starts as the first did
  }
}

void Sequencer::Render(std::span<int16_t> frames) {
  Advance(frames.size() / 2, &frames);
}

void Sequencer::Skip(size_t frames) {
  Advance(frames, nullptr);
}

void Sequencer::Advance(size_t total, std::span<int16_t>* frames) {
  size_t at = 0;
  while (at < total) {
    PlayDueEvents();
    uint64_t until = now_ + (total - at);
    if (song_) {
      const uint64_t due = next_ < eventSamples_.size() ? loopStart_ + eventSamples_[next_]
                                                        : loopStart_ + loopSamples_;
      // PlayDueEvents leaves only what is due later than now_ plus the lead, so the subtraction
      // cannot wrap and each pass advances at least one frame.
      until = std::min(until, due - device_.Lead());
    }
    const size_t count = static_cast<size_t>(until - now_);
    if (frames != nullptr) {
      std::span<int16_t> part = frames->subspan(2 * at, 2 * count);
      if (!song_ && now_ >= quietFrom_) {
        // Long after the last note's release the device only makes silence: save it the work.
        std::fill(part.begin(), part.end(), int16_t{0});
      } else {
        device_.Generate(part);
      }
    }
    at += count;
    now_ += count;
  }
  // Plays what falls on the very next frame, so a song whose end is reached here already counts as
  // not playing on return.
  PlayDueEvents();
}

}  // namespace tw
