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
// again (never by a queue that stays short or long).
inline constexpr uint64_t kSoundBlockFrames = 2048;
inline constexpr uint64_t kSoundLeadFrames = kAudioRate * 120 / 1000;
// This much silence in a row, and the browser's sound is suspended until the music sounds again.
inline constexpr uint64_t kSoundRestAfterFrames = kAudioRate / 2;

// The frames to render now for a queue `leadFrames` ahead of what is heard: whole blocks, enough
// to reach the target lead, none when it is there.
uint64_t FramesToFeed(uint64_t leadFrames);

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
