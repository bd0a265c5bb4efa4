/*
 * Turns a clock reading into the total of frames due, then renders or skips the shortfall in
 * bounded blocks.
 */
#include "host/virtual_audio.h"

#include <algorithm>

namespace tw {

namespace {
constexpr uint64_t kMostFramesAtOnce = 4096;
}

void VirtualAudio::AdvanceTo(uint64_t millis,
                             const std::function<void(std::span<const int16_t>)>& sink) {
  // Counted from time zero, not from the last call, so rounding never adds up; an earlier time
  // renders nothing.
  const uint64_t due = millis * kAudioRate / 1000;
  while (frames_ < due) {
    const size_t count = static_cast<size_t>(std::min(due - frames_, kMostFramesAtOnce));
    frames_ += count;
    if (!sink) {
      // Nobody hears it: the music keeps time without making its samples.
      if (source_) source_->Skip(count);
      continue;
    }
    buffer_.resize(2 * count);
    if (source_) {
      source_->Render(buffer_);
    } else {
      std::fill(buffer_.begin(), buffer_.end(), int16_t{0});
    }
    sink(buffer_);
  }
}

}  // namespace tw
