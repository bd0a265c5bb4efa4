// Sound pulled on a virtual clock: a host whose clock is a count of passes renders, each pass,
// the frames its clock has come to, so the music keeps exact step with the game's time.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "host/host.h"

namespace tw {

class VirtualAudio {
 public:
  void Attach(AudioSource* source) { source_ = source; }
  // Renders the frames up to the clock's millisecond (silence without a source) into `sink`;
  // without a sink nobody listens, and the source only keeps time (AudioSource::Skip).
  void AdvanceTo(uint64_t millis,
                 const std::function<void(std::span<const int16_t>)>& sink = nullptr);

 private:
  AudioSource* source_ = nullptr;
  uint64_t frames_ = 0;
  std::vector<int16_t> buffer_;
};

}  // namespace tw
