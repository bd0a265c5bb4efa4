// Saving and restoring screen rectangles in the block-buffer layout.
//
// A block holds one byte a pixel in every mode, so its header always counts 8 bits a pixel.
// A rectangle is cut at 4095 pixels a side (the most a 16-bit width in bits can describe).
// The graphics cursor is left where it was by both operations.
#include <algorithm>
#include <cstring>

#include "display/screen.h"

namespace tw {

namespace {

constexpr int kHeaderBytes = 4;
constexpr int kMaxBlockSide = 4095;

void WriteInt16(std::vector<uint8_t>& buffer, size_t at, int value) {
  buffer[at] = static_cast<uint8_t>(value & 0xff);
  buffer[at + 1] = static_cast<uint8_t>((value >> 8) & 0xff);
}

int ReadInt16(std::span<const uint8_t> buffer, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(buffer[at] | (buffer[at + 1] << 8)));
}

int ViewWidth(const Screen& s) {
  return s.viewX2 - s.viewX1 + 1;
}
int ViewHeight(const Screen& s) {
  return s.viewY2 - s.viewY1 + 1;
}

}  // namespace

void GetBlock(const Screen& s, double x1, double y1, double x2, double y2,
              std::vector<uint8_t>& buffer) {
  Pixel a = ToViewPixel(s, x1, y1);
  Pixel b = ToViewPixel(s, x2, y2);
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int width = std::min(std::max(a.x, b.x) - left + 1, kMaxBlockSide);
  const int height = std::min(std::max(a.y, b.y) - top + 1, kMaxBlockSide);
  buffer.assign(static_cast<size_t>(kHeaderBytes + width * height), 0);
  WriteInt16(buffer, 0, width * 8);
  WriteInt16(buffer, 2, height);

  // Only the part inside the viewport is copied; the rest stays 0.
  const int from = std::max(left, 0);
  const int to = std::min(left + width, ViewWidth(s));
  if (from >= to) return;
  const uint8_t* page = s.pages[static_cast<size_t>(s.activePage)].data();
  for (int row = 0; row < height; ++row) {
    const int vy = top + row;
    if (vy < 0 || vy >= ViewHeight(s)) continue;
    std::memcpy(buffer.data() + kHeaderBytes + row * width + (from - left),
                page + (vy + s.viewY1) * s.width + s.viewX1 + from, static_cast<size_t>(to - from));
  }
}

void PutBlock(Screen& s, double x, double y, std::span<const uint8_t> buffer, PutAction action) {
  if (buffer.size() < kHeaderBytes) return;
  const int width = ReadInt16(buffer, 0) / 8;
  const int height = ReadInt16(buffer, 2);
  if (width <= 0 || height <= 0) return;
  const Pixel at = ToViewPixel(s, x, y);
  const std::span<const uint8_t> bytes = buffer.subspan(kHeaderBytes);
  const uint8_t mask = static_cast<uint8_t>(s.colourCount - 1);
  uint8_t* page = s.ActivePixels();
  for (int row = 0; row < height; ++row) {
    const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(width);
    if (rowStart >= bytes.size()) break;  // a short buffer draws as far as its bytes go
    const int vy = at.y + row;
    if (vy < 0) continue;
    if (vy >= ViewHeight(s)) break;
    const int rowWidth =
        static_cast<int>(std::min(static_cast<size_t>(width), bytes.size() - rowStart));
    const int from = std::max(0, -at.x);
    const int to = std::min(rowWidth, ViewWidth(s) - at.x);
    uint8_t* line = page + (vy + s.viewY1) * s.width + s.viewX1;
    for (int col = from; col < to; ++col) {
      const uint8_t pixel = bytes[rowStart + static_cast<size_t>(col)];
      uint8_t& target = line[at.x + col];
      target = static_cast<uint8_t>((action == PutAction::Xor ? target ^ pixel : pixel) & mask);
    }
  }
  s.Touch();
}

}  // namespace tw
