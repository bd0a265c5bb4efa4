/*
 * Sizes the sound queue's lead and the whole blocks needed to reach it, and detects near-silence.
 */
#include "host/page_feed.h"

#include <algorithm>
#include <cstdlib>

namespace tw {

uint64_t SoundLeadFrames(uint64_t burstFrames) {
  return std::min(burstFrames, kSoundLongestBurstFrames) + kSoundFeedEveryFrames +
         kSoundLeadMarginFrames;
}

uint64_t FramesToFeed(uint64_t leadFrames, uint64_t targetFrames) {
  // Returning here keeps the unsigned subtraction below from wrapping.
  if (leadFrames >= targetFrames) return 0;
  const uint64_t missing = targetFrames - leadFrames;
  // Rounds up to whole blocks: 2049 missing frames give 4096.
  return (missing + kSoundBlockFrames - 1) / kSoundBlockFrames * kSoundBlockFrames;
}

bool IsSilent(std::span<const int16_t> samples) {
  constexpr int kQuietest = 4;
  for (const int16_t s : samples) {
    if (std::abs(static_cast<int>(s)) > kQuietest) return false;
  }
  return true;
}

}  // namespace tw
