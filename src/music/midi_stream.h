// The MIDI event stream both song formats are made of: delta times, running status, channel
// messages, system exclusive and meta events. Shared by the two readers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tw {

// Ticks beyond this are refused, which keeps ticks times tempo inside 64 bits.
inline constexpr uint64_t kMostTicks = uint64_t{1} << 38;

// An event of a stream, timed in ticks: a channel message, or a Set Tempo (status 0xFF, `tempo`
// microseconds per quarter note).
struct TickEvent {
  uint64_t tick = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  uint32_t tempo = 0;
};

inline constexpr uint8_t kTempoStatus = 0xFF;

struct StreamResult {
  bool ok = false;
  uint64_t endTick = 0;  // the tick of the End of Track event
  std::string why;
};

// Reads one stream that must end with End of Track inside `bytes`; appends its events to `out`.
StreamResult ReadEventStream(std::span<const uint8_t> bytes, std::vector<TickEvent>& out);

}  // namespace tw
