// The sound's volume as the player sets it (F9 and F10 in the window): a whole number from 0,
// silence, to 100, the sound as the music makes it; the samples scale in proportion, so every
// halving is 6 dB.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tw {

inline constexpr int kFullVolume = 100;
// What one press of F9 or F10 takes off or adds.
inline constexpr int kVolumeStep = 10;

// The volume after a step (negative for quieter), kept within 0..100.
int SteppedVolume(int volume, int step);

// The samples at the volume (kept within 0..100); at 0 every sample is 0.
void ApplyVolume(std::span<int16_t> samples, int volume);

// What the window's title says after a volume key.
std::string VolumeNote(int volume, bool muted);

}  // namespace tw
