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

inline constexpr size_t kMapInfoSizeAt = 14;
inline constexpr size_t kMapBitsAt = 28;
inline constexpr size_t kMapCompressionAt = 30;
inline constexpr uint32_t kMapInfoBytes = 40;
inline constexpr uint16_t kMapBitsPerPixel = 4;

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

// A map the game can draw whole: the layout it reads ("BM", the 40-byte information header, 4
// bits a pixel, no compression), a width and a height above 0 (the height within the 16 bits the
// drawing takes), and every row in the file. Anything else draws a black or a partial world.
inline bool MapFileUsable(std::span<const uint8_t> file) {
  const std::optional<MapLayout> layout = MapLayoutOf(file);
  if (!layout || file[0] != 'B' || file[1] != 'M' ||
      LoadU32(file, kMapInfoSizeAt) != kMapInfoBytes ||
      LoadU16(file, kMapBitsAt) != kMapBitsPerPixel || LoadU32(file, kMapCompressionAt) != 0) {
    return false;
  }
  const int64_t width = LoadI32(file, kMapWidthAt);
  const int64_t height = LoadI32(file, kMapHeightAt);
  if (width <= 0 || height <= 0 || height != layout->bottomRow) return false;
  if (layout->dataStart > file.size()) return false;
  return static_cast<int64_t>(file.size() - layout->dataStart) / layout->rowBytes >= height;
}

}  // namespace tw
