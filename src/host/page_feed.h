// What the page host decides about its input and its sound, as plain arithmetic the native tests
// can check: a press the game must see however short it was, and how much of the music to hand
// to the browser's sound queue so that it stays a steady lead ahead of what is heard.
#pragma once

#include <cstdint>
#include <span>

#include "host/host.h"

namespace tw {

// A mouse button or a touch as the game's passes see it. The browser may report a press and its
// release between two passes (a quick tap, a click of a few milliseconds); the game would never
// see it down, so such a release waits until a pass has read the pointer.
class HeldButton {
 public:
  bool Down() const { return down_; }
  void Press() {
    down_ = true;
    seen_ = false;
    releaseDue_ = false;
  }
  void Release() {
    if (seen_) {
      down_ = false;
    } else {
      releaseDue_ = true;
    }
  }
  // A pass of the game has read the pointer: a release held back now takes effect. True when
  // the button changed.
  bool PassSawIt() {
    seen_ = true;
    if (!releaseDue_) return false;
    releaseDue_ = false;
    down_ = false;
    return true;
  }

 private:
  bool down_ = false;
  bool seen_ = true;
  bool releaseDue_ = false;
};

// The sound queue's lead over what is being heard, kept near its target: the music is rendered
// only as far as the queue needs, so a stall that drains the queue is followed by a full lead
// again (never by a queue that stays short or long). The browser's sound device takes its frames
// in bursts of its buffer's size (a large buffer wakes its threads seldom, which is most of what
// a running sound costs), so the queue holds a whole burst, what plays until the next feed, and a
// margin for a feed that comes late.
inline constexpr uint64_t kSoundBlockFrames = 2048;
inline constexpr double kSoundFeedEveryMs = 200;
inline constexpr auto kSoundFeedEveryFrames =
    static_cast<uint64_t>(kSoundFeedEveryMs * kAudioRate / 1000);
inline constexpr uint64_t kSoundLeadMarginFrames = kAudioRate * 40 / 1000;
// A device that claims a longer burst is taken at this (the page's ring holds well over it).
inline constexpr uint64_t kSoundLongestBurstFrames = kAudioRate / 4;
// This much silence in a row, and the browser's sound is suspended until the music sounds again.
inline constexpr uint64_t kSoundRestAfterFrames = kAudioRate / 2;

// The lead to keep for a device that takes `burstFrames` at a time.
uint64_t SoundLeadFrames(uint64_t burstFrames);

// The frames to render now for a queue `leadFrames` ahead of what is heard, `targetFrames` its
// target: whole blocks, enough to reach the target, none when it is there.
uint64_t FramesToFeed(uint64_t leadFrames, uint64_t targetFrames);

// Whether these stereo samples are silence (the chip's output at rest may hover a step or two
// off zero).
bool IsSilent(std::span<const int16_t> samples);

// Counts the silence in a row; says when the sound may rest.
class SilenceWatch {
 public:
  // `frames` more, silent or not. True once the run of silence reaches kSoundRestAfterFrames.
  bool Add(uint64_t frames, bool silent) {
    silentFrames_ = silent ? silentFrames_ + frames : 0;
    return silentFrames_ >= kSoundRestAfterFrames;
  }
  void Reset() { silentFrames_ = 0; }

 private:
  uint64_t silentFrames_ = 0;
};

}  // namespace tw
