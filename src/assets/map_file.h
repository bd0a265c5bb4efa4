// The world map file "map.bmp": an uncompressed 4-bit Windows bitmap, rows bottom-up, the high
// nibble the left pixel. The game reads three header fields and none of the colour table: the
// pixel values are screen colours 0-15. Image column k is drawn at map x = k + 2; the first row
// stored at map y = the height's low 16 bits, each next row one higher up.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/file_bytes.h"

namespace tw {

inline constexpr char kMapFileName[] = "map.bmp";

inline constexpr size_t kMapHeadersBytes = 54;
inline constexpr size_t kMapDataOffsetAt = 10;
inline constexpr size_t kMapWidthAt = 18;
inline constexpr size_t kMapHeightAt = 22;
// Many times any map the screen can show (the game's own is 32 KiB): a larger file is cut here.
inline constexpr size_t kMapFileMaxBytes = 4 << 20;

// The bytes a row takes in the file: two pixels a byte, padded to four bytes.
constexpr int64_t MapRowBytes(int64_t width) {
  return (((width - 1) | 7) + 1) / 2;
}

// What the headers say about the pixel rows, in the widths the arithmetic needs.
struct MapLayout {
  size_t dataStart = 0;    // first byte of the bottom row
  int64_t rowBytes = 0;    // bytes a row takes in the file, padding included
  int64_t drawnBytes = 0;  // bytes of a row that hold pixels to draw (two a byte)
  int64_t bottomRow = 0;   // map y of the first row stored
};

// nullopt for a file too short for its headers or a width that gives rows of no bytes.
inline std::optional<MapLayout> MapLayoutOf(std::span<const uint8_t> file) {
  if (file.size() < kMapHeadersBytes) return std::nullopt;
  const int64_t width = LoadI32(file, kMapWidthAt);
  MapLayout layout;
  // An offset inside the headers starts the rows right after them: those bytes are read.
  layout.dataStart = std::max<size_t>(LoadU32(file, kMapDataOffsetAt), kMapHeadersBytes);
  layout.rowBytes = MapRowBytes(width);
  layout.drawnBytes = width / 2;
  layout.bottomRow = LoadI16(file, kMapHeightAt);  // the low 16 bits, as a signed integer
  if (layout.rowBytes <= 0) return std::nullopt;
  return layout;
}

}  // namespace tw
