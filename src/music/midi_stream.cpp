/*
 * Reads a stream of MIDI events into a list timed in ticks from the stream's start.
 * ReadEventStream takes a delta time and an event in turn through a Cursor, which reports running
 * out of bytes as an empty optional, and each such case ends in Fail with its reason. Channel
 * messages and tempo changes are kept, while system exclusive and other meta events are only
 * stepped over. Success comes solely from End of Track.
 */
#include "music/midi_stream.h"

#include <optional>

namespace tw {
namespace {

constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kSetTempo = 0x51;
constexpr int kLongestNumber = 4;  // bytes of a variable-length number

// Walks the bytes without ever passing their end, so at_ stays at or below the size.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::optional<uint8_t> Peek() const {
    if (AtEnd()) return std::nullopt;
    return bytes_[at_];
  }
  std::optional<uint8_t> Byte() {
    if (AtEnd()) return std::nullopt;
    return bytes_[at_++];
  }
  // A variable-length number of at most four bytes.
  std::optional<uint32_t> Number() {
    uint32_t value = 0;
    for (int i = 0; i < kLongestNumber; ++i) {
      const std::optional<uint8_t> b = Byte();
      if (!b) return std::nullopt;
      // Seven bits a byte, highest first, with the top bit saying that more follow: 0x81 0x48
      // gives 128 + 72 = 200.
      value = (value << 7) | (*b & 0x7Fu);
      if ((*b & 0x80) == 0) return value;
    }
    return std::nullopt;
  }
  std::optional<std::span<const uint8_t>> Take(uint32_t count) {
    // Compares with what is left instead of adding to at_, so a huge count can't overflow. A
    // refusal leaves the position unchanged.
    if (count > bytes_.size() - at_) return std::nullopt;
    std::span<const uint8_t> taken = bytes_.subspan(at_, count);
    at_ += count;
    return taken;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// Program change and channel pressure carry one data byte, the other channel messages two. Meant
// for statuses below 0xF0.
int DataBytesOf(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

StreamResult Fail(std::string why) {
  return StreamResult{false, 0, std::move(why)};
}

}  // namespace

// On failure `out` may already hold the events read before the fault. Bytes after End of Track
// aren't looked at.
StreamResult ReadEventStream(std::span<const uint8_t> bytes, std::vector<TickEvent>& out) {
  Cursor in(bytes);
  uint64_t tick = 0;
  uint8_t running = 0;
  for (;;) {
    if (in.AtEnd()) return Fail("the events end without End of Track");
    const std::optional<uint32_t> delta = in.Number();
    if (!delta) return Fail("a delta time is cut off or longer than four bytes");
    tick += *delta;
    // Checked at each step: a delta is below 2^28, so the sum can't wrap round before it is
    // refused.
    if (tick > kMostTicks) return Fail("the events run too far in time");
    const std::optional<uint8_t> first = in.Peek();
    if (!first) return Fail("an event is cut off after its delta time");
    uint8_t status = *first;
    if (status < 0x80) {
      if (running == 0) return Fail("a data byte without a status");
      // The byte was only peeked at, so it is still there to be read as the message's first data
      // byte.
      status = running;
    } else {
      in.Byte();
    }
    if (status < 0xF0) {
      running = status;
      TickEvent e{tick, status, 0, 0, 0};
      const int count = DataBytesOf(status);
      for (int i = 0; i < count; ++i) {
        const std::optional<uint8_t> b = in.Byte();
        if (!b) return Fail("a channel message is cut off");
        if (*b >= 0x80) return Fail("a channel message with a status byte for data");
        (i == 0 ? e.data1 : e.data2) = *b;
      }
      out.push_back(e);
    } else if (status == 0xF0 || status == 0xF7) {
      // System exclusive and meta events cancel running status; a data byte right after one is
      // refused.
      running = 0;
      const std::optional<uint32_t> length = in.Number();
      if (!length || !in.Take(*length)) return Fail("a system exclusive message is cut off");
    } else if (status == 0xFF) {
      running = 0;
      const std::optional<uint8_t> type = in.Byte();
      const std::optional<uint32_t> length = type ? in.Number() : std::nullopt;
      const std::optional<std::span<const uint8_t>> data = length ? in.Take(*length) : std::nullopt;
      if (!data) return Fail("a meta event is cut off");
      if (*type == kEndOfTrack) return StreamResult{true, tick, {}};
      if (*type == kSetTempo) {
        if (data->size() != 3) return Fail("a Set Tempo event is not three bytes long");
        const std::span<const uint8_t> t = *data;
        // Three bytes, highest first: 0x07 0xA1 0x20 is 500000 microseconds a quarter note.
        const uint32_t tempo = (uint32_t{t[0]} << 16) | (uint32_t{t[1]} << 8) | t[2];
        if (tempo == 0) return Fail("a tempo of 0");
        // Can't be mistaken for a channel message, as those are kept only with a status below
        // 0xF0.
        out.push_back(TickEvent{tick, kTempoStatus, 0, 0, tempo});
      }
    } else {
      return Fail("a status byte that has no place in a song");
    }
  }
}

}  // namespace tw
