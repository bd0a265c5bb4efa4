/*
 * Steps the volume within its limits, scales samples in place and words the volume's note.
 */
#include "host/volume.h"

#include <algorithm>

namespace tw {

int SteppedVolume(int volume, int step) {
  return std::clamp(volume + step, 0, kFullVolume);
}

void ApplyVolume(std::span<int16_t> samples, int volume) {
  const int v = std::clamp(volume, 0, kFullVolume);
  if (v == kFullVolume) return;
  // The product is an int and the division truncates toward zero: at half volume -1001 becomes
  // -500.
  for (int16_t& s : samples) s = static_cast<int16_t>(s * v / kFullVolume);
}

std::string VolumeNote(int volume, bool muted) {
  std::string note = "volume " + std::to_string(volume);
  if (volume == 0) note += " (silence)";
  if (muted) note += ", sound off (F11)";
  return note;
}

}  // namespace tw
