// Song data built in the tests: MIDI event streams, Standard MIDI Files and Creative Music Files,
// and a chip that records its register writes.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "music/opl_chip.h"

namespace tw::test {

using Bytes = std::vector<uint8_t>;

// Seven bits a byte, highest group first, with the top bit set on all but the last: 192 becomes 81
// 40, and 0 is the single byte 00. MIDI allows four bytes, so n must stay below 2^28.
inline Bytes Vlq(uint32_t n) {
  Bytes out = {static_cast<uint8_t>(n & 0x7F)};
  while (n >>= 7) out.insert(out.begin(), static_cast<uint8_t>((n & 0x7F) | 0x80));
  return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One event with its delta time.
inline Bytes Ev(uint32_t delta, std::initializer_list<uint8_t> bytes) {
  return Cat({Vlq(delta), Bytes(bytes)});
}
// The tempo is in microseconds a quarter note, and the low 24 bits are kept: 437956 becomes 06 AE
// C4.
inline Bytes Tempo(uint32_t delta, uint32_t micros) {
  return Ev(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(micros >> 16),
                    static_cast<uint8_t>(micros >> 8), static_cast<uint8_t>(micros)});
}
// The delta is part of the track's length, so it sets how long the silence after the last event
// lasts.
inline Bytes End(uint32_t delta = 0) {
  return Ev(delta, {0xFF, 0x2F, 0x00});
}

inline void PutBig(Bytes& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes out(tag, tag + 4);
  PutBig(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Format 99 means choose by the number of tracks: 0 for a single one, 1 for more. Other values are
// written as given, even if they don't suit the tracks.
inline Bytes Midi(std::initializer_list<Bytes> tracks, uint16_t division = 96,
                  uint16_t format = 99) {
  Bytes head;
  PutBig(head, format == 99 ? (tracks.size() == 1 ? 0u : 1u) : format, 2);
  PutBig(head, static_cast<uint32_t>(tracks.size()), 2);
  PutBig(head, division, 2);
  Bytes out = Chunk("MThd", head);
  for (const Bytes& t : tracks) {
    const Bytes c = Chunk("MTrk", t);
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

// Overwrites two bytes in place, so the buffer must already reach past at + 1.
inline void PutLittle(Bytes& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A CMF with its instruments (11 bytes each, padded to records of 16) and its music block.
inline Bytes Cmf(const std::vector<std::array<uint8_t, 11>>& instruments, const Bytes& music,
                 uint16_t ticksPerSecond = 96) {
  constexpr size_t kHead = 40;
  Bytes out(kHead, 0);
  out[0] = 'C';
  out[1] = 'T';
  out[2] = 'M';
  out[3] = 'F';
  PutLittle(out, 4, 0x0101);
  // Offsets count from the start of the file: with two instruments the music begins at 40 + 2 * 16
  // = 72. Both must fit in 16 bits.
  const size_t instrumentsAt = kHead, musicAt = kHead + 16 * instruments.size();
  PutLittle(out, 6, static_cast<uint16_t>(instrumentsAt));
  PutLittle(out, 8, static_cast<uint16_t>(musicAt));
  PutLittle(out, 10, 48);
  PutLittle(out, 12, ticksPerSecond);
  PutLittle(out, 36, static_cast<uint16_t>(instruments.size()));
  PutLittle(out, 38, 120);
  for (const auto& i : instruments) {
    out.insert(out.end(), i.begin(), i.end());
    out.insert(out.end(), 5, 0);
  }
  out.insert(out.end(), music.begin(), music.end());
  return out;
}

// A chip that keeps every register write and renders silence.
class RecordingChip : public OplChip {
 public:
  // The two lists grow together, so the same index gives a write and its time. The register must
  // be below 0x200, as the array is not bounds-checked.
  void Write(uint16_t reg, uint8_t value) override {
    writes.emplace_back(reg, value);
    frames.push_back(generated);
    regs[reg] = value;
  }
  // Two samples, left and right, make one frame.
  void Generate(std::span<int16_t> out) override {
    for (int16_t& s : out) s = 0;
    generated += out.size() / 2;
  }
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  std::vector<uint64_t> frames;  // how many frames were rendered before each write
  std::array<uint8_t, 0x200> regs{};
  uint64_t generated = 0;
};

}  // namespace tw::test
