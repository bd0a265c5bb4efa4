// The 9 x 9 font file "basefont.dat": one block of 128 glyphs of 81 bytes, the glyph of code n
// from byte 81 n - 82, its nine columns one after another, each from the top pixel down, ink 1
// and background 0. Shared by the font's builder and the game's font load.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "state/game_state.h"

namespace tw {

inline constexpr char kFontFileName[] = "basefont.dat";

inline constexpr int kGlyphSide = 9;
inline constexpr size_t kGlyphBytes = kGlyphSide * kGlyphSide;
inline constexpr size_t kFontGlyphs = 128;
// The whole file, and the block the game loads it into (fontGlyphs).
inline constexpr size_t kFontFileBytes = kFontGlyphs * kGlyphBytes;
static_assert(kFontFileBytes == kFontBytes, "fontGlyphs holds the font file");

// A font the game can use: the whole block, every byte background (0) or ink (1). A file of
// another kind, or one cut short, leaves letters blank or strewn with dots.
inline bool FontFileUsable(std::span<const uint8_t> file) {
  return file.size() == kFontFileBytes &&
         std::all_of(file.begin(), file.end(), [](uint8_t b) { return b <= 1; });
}

// The codes the builder draws: the printable characters.
inline constexpr int kFirstFontCode = 32;
inline constexpr int kLastFontCode = 126;

// Where the glyph of `code` starts; nullopt when its 81 bytes do not lie wholly in the block
// (codes 0 and 1, which would start before it, and codes above 128).
constexpr std::optional<size_t> GlyphStart(int code) {
  const long offset = 81L * code - 82;
  if (offset < 0 || static_cast<size_t>(offset) + kGlyphBytes > kFontFileBytes) {
    return std::nullopt;
  }
  return static_cast<size_t>(offset);
}

// The byte of a glyph's pixel in column x, row y (0..8 each, from its top left).
constexpr size_t GlyphPixelAt(int x, int y) {
  return static_cast<size_t>(x * kGlyphSide + y);
}

// The 81 bytes of the glyph of `code`; empty for a code with no whole glyph in the block.
inline std::span<const uint8_t> GlyphOf(std::span<const uint8_t> block, unsigned char code) {
  const std::optional<size_t> start = GlyphStart(code);
  if (!start || *start + kGlyphBytes > block.size()) return {};
  return block.subspan(*start, kGlyphBytes);
}

}  // namespace tw
