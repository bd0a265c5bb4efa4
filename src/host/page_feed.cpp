#include "host/page_feed.h"

#include <cstdlib>

namespace tw {

uint64_t FramesToFeed(uint64_t leadFrames) {
  if (leadFrames >= kSoundLeadFrames) return 0;
  const uint64_t missing = kSoundLeadFrames - leadFrames;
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
