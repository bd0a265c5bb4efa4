// The little-endian numbers the game's files are made of. Every reader here takes an offset that
// the caller has checked against the size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// True when `count` bytes from `at` lie inside `bytes` (no overflow for any `at`).
inline bool HasBytes(std::span<const uint8_t> bytes, size_t at, size_t count) {
  return at <= bytes.size() && count <= bytes.size() - at;
}

inline uint16_t LoadU16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline int16_t LoadI16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<int16_t>(LoadU16(bytes, at));
}

inline uint32_t LoadU32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(LoadU16(bytes, at)) |
         (static_cast<uint32_t>(LoadU16(bytes, at + 2)) << 16);
}

inline int32_t LoadI32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<int32_t>(LoadU32(bytes, at));
}

// The bits of one type read as another of the same size (std::bit_cast, which not every
// standard library in use has yet).
template <class To, class From>
To BitsAs(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

inline float LoadSingle(std::span<const uint8_t> bytes, size_t at) {
  return BitsAs<float>(LoadU32(bytes, at));
}

inline double LoadDouble(std::span<const uint8_t> bytes, size_t at) {
  const uint64_t low = LoadU32(bytes, at);
  const uint64_t high = LoadU32(bytes, at + 4);
  return BitsAs<double>(low | (high << 32));
}

// Appenders in the same byte order.
inline void StoreU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xff));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void StoreU32(std::vector<uint8_t>& out, uint32_t value) {
  StoreU16(out, static_cast<uint16_t>(value & 0xffff));
  StoreU16(out, static_cast<uint16_t>(value >> 16));
}

inline void StoreSingle(std::vector<uint8_t>& out, float value) {
  StoreU32(out, BitsAs<uint32_t>(value));
}

inline void StoreDouble(std::vector<uint8_t>& out, double value) {
  const uint64_t bits = BitsAs<uint64_t>(value);
  StoreU32(out, static_cast<uint32_t>(bits & 0xffffffffu));
  StoreU32(out, static_cast<uint32_t>(bits >> 32));
}

}  // namespace tw
