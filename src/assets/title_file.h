// The title picture file "sub.v~q": a 7-byte header (a marker byte, two words the game ignores,
// the length of the data), then the data, counted in 16-bit words: a block image from word 0
// and the palette from word 31841, three words (red, green, blue; the low byte counts) an entry.
// Shared by the picture's builder and the title screen.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/file_bytes.h"
#include "display/palette.h"

namespace tw {

inline constexpr char kTitleFileName[] = "sub.v~q";

inline constexpr uint8_t kTitleMarker = 0xFD;
inline constexpr size_t kTitleHeaderBytes = 7;
inline constexpr size_t kTitleLengthAt = 5;
// The buffer the data are loaded into: longer data are cut to it.
inline constexpr size_t kTitleBufferBytes = 65220;
// All of the file the game can use.
inline constexpr size_t kTitleFileMaxBytes = kTitleHeaderBytes + kTitleBufferBytes;

inline constexpr size_t kPaletteWord = 31841;
inline constexpr size_t kTitlePaletteEntries = 256;
// The data through the last palette word.
inline constexpr size_t kTitleDataBytes = (kPaletteWord + 3 * kTitlePaletteEntries) * 2;
static_assert(kTitleDataBytes <= kTitleBufferBytes, "the palette lies within the buffer");

// The byte of entry i's red word in the data; green and blue follow two and four bytes on.
constexpr size_t TitlePaletteByte(size_t entry) {
  return (kPaletteWord + 3 * entry) * 2;
}

// The data bytes as the buffer holds them: as many as the header says, cut to the buffer and
// to what the file really has; empty for a file shorter than its header.
inline std::span<const uint8_t> TitleData(std::span<const uint8_t> file) {
  if (file.size() < kTitleHeaderBytes) return {};
  const size_t length = std::min<size_t>(
      {LoadU16(file, kTitleLengthAt), kTitleBufferBytes, file.size() - kTitleHeaderBytes});
  return file.subspan(kTitleHeaderBytes, length);
}

// Entry i of the palette; nullopt when the data end before its three words do.
inline std::optional<Rgb6> TitlePaletteEntry(std::span<const uint8_t> data, size_t entry) {
  const size_t red = TitlePaletteByte(entry);
  if (!HasBytes(data, red, 6)) return std::nullopt;
  return Rgb6{data[red], data[red + 2], data[red + 4]};
}

// The block image at the start of the data: its width (in bits, eight a pixel) and height.
inline constexpr size_t kTitleBlockHeaderBytes = 4;

// A title picture the game can show whole: data through the last palette word, a block image
// that ends before the palette, and every palette intensity within 0-63 (a file cut short, or of
// another kind, shows a part of the picture or wrong colours).
inline bool TitleFileUsable(std::span<const uint8_t> file) {
  const std::span<const uint8_t> data = TitleData(file);
  if (data.size() < kTitleDataBytes) return false;
  const int64_t width = LoadI16(data, 0) / 8;
  const int64_t height = LoadI16(data, 2);
  if (width <= 0 || height <= 0 ||
      kTitleBlockHeaderBytes + static_cast<size_t>(width * height) > TitlePaletteByte(0)) {
    return false;
  }
  for (size_t i = 0; i < kTitlePaletteEntries; ++i) {
    const std::optional<Rgb6> c = TitlePaletteEntry(data, i);
    if (!c || c->r > 63 || c->g > 63 || c->b > 63) return false;
  }
  return true;
}

// The file for a block image (in the block-buffer layout) and a palette; nullopt when the image
// would run into the palette.
inline std::optional<std::vector<uint8_t>> EncodeTitleFile(
    std::span<const uint8_t> block, const std::array<Rgb6, kTitlePaletteEntries>& palette) {
  if (block.size() > TitlePaletteByte(0)) return std::nullopt;
  std::vector<uint8_t> file(kTitleHeaderBytes + kTitleDataBytes, 0);
  file[0] = kTitleMarker;
  file[kTitleLengthAt] = static_cast<uint8_t>(kTitleDataBytes & 0xff);
  file[kTitleLengthAt + 1] = static_cast<uint8_t>(kTitleDataBytes >> 8);
  const std::span<uint8_t> data = std::span(file).subspan(kTitleHeaderBytes);
  std::copy(block.begin(), block.end(), data.begin());
  for (size_t i = 0; i < kTitlePaletteEntries; ++i) {
    data[TitlePaletteByte(i)] = palette[i].r;
    data[TitlePaletteByte(i) + 2] = palette[i].g;
    data[TitlePaletteByte(i) + 4] = palette[i].b;
  }
  return file;
}

}  // namespace tw
