// What the host shows: the visible page, or the text screen of mode 0 drawn with the 8x8 font.
#include "display/font8x8.h"
#include "display/screen.h"

namespace tw {

namespace {

// Zeroes `out` first and then writes only set glyph bits, so a cell's background stays colour 0.
// Cell row 1, column 2 starts at byte 8 * 640 + 16 = 5136.
void RenderTextScreen(const Screen& s, std::vector<uint8_t>& out) {
  out.assign(static_cast<size_t>(s.textCols * 8 * s.textRows * 8), 0);
  const int stride = s.textCols * 8;
  for (int row = 0; row < s.textRows; ++row) {
    for (int col = 0; col < s.textCols; ++col) {
      size_t cell = static_cast<size_t>(row * s.textCols + col);
      const auto& glyph = Font8x8Glyph(static_cast<unsigned char>(s.textCells[cell]));
      uint8_t colour = s.textAttrs[cell];
      for (int gy = 0; gy < 8; ++gy) {
        uint8_t bits = glyph[static_cast<size_t>(gy)];
        uint8_t* line = out.data() + (row * 8 + gy) * stride + col * 8;
        for (int gx = 0; gx < 8; ++gx) {
          if (bits & (0x80 >> gx)) line[gx] = colour;
        }
      }
    }
  }
}

}  // namespace

// The result owns nothing: its pixels point into `scratch` in mode 0 and into the visible page
// otherwise, so that storage must outlive it unresized. `scratch` is left untouched outside mode
// 0.
Picture PresentedPicture(const Screen& s, std::vector<uint8_t>& scratch) {
  if (s.mode == 0) {
    RenderTextScreen(s, scratch);
    return {scratch.data(), s.textCols * 8, s.textRows * 8, s.palette.data(), 16};
  }
  return {s.VisiblePixels(), s.width, s.height, s.palette.data(), s.colourCount};
}

}  // namespace tw
