// Draws the program's icon from the title picture "sub.v~q": a square cut from the picture,
// each of its pixels enlarged to a SCALE x SCALE block so the icon stays crisp at every size.
//
// Usage: icongen TITLE OUTPUT.png X Y SIDE SCALE
//   X, Y   the top-left pixel of the square in the picture;  SIDE  its side in picture pixels
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/title_file.h"
#include "display/screen.h"
#include "host/png_writer.h"

namespace tw {
namespace {

struct IconCut {
  int x = 0;
  int y = 0;
  int side = 0;
  int scale = 1;
};

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<uint8_t>> ReadTitleFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  for (std::istreambuf_iterator<char> it(in), end; it != end && bytes.size() < kTitleFileMaxBytes;
       ++it) {
    bytes.push_back(static_cast<uint8_t>(*it));
  }
  return bytes;
}

// The title picture on a screen of its own, as the title screen shows it.
std::optional<Screen> DrawTitle(std::span<const uint8_t> file) {
  const std::span<const uint8_t> data = TitleData(file);
  if (!TitlePaletteEntry(data, kTitlePaletteEntries - 1)) return std::nullopt;
  Screen screen;
  for (size_t i = 0; i < kTitlePaletteEntries; ++i) {
    const Rgb6 c = *TitlePaletteEntry(data, i);
    SetPalette(screen, static_cast<int>(i), long{c.b} * 65536 + long{c.g} * 256 + c.r);
  }
  PutBlock(screen, 0, 0, data, PutAction::Pset);
  return screen;
}

std::vector<uint8_t> CutIcon(const Screen& screen, const IconCut& cut) {
  const int size = cut.side * cut.scale;
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(GetPixel(screen, cut.x + x / cut.scale, cut.y + y / cut.scale));
    }
  }
  return pixels;
}

int Run(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: icongen TITLE OUTPUT.png X Y SIDE SCALE\n";
    return 2;
  }
  const std::optional<int> x = WholeNumber(argv[3]);
  const std::optional<int> y = WholeNumber(argv[4]);
  const std::optional<int> side = WholeNumber(argv[5]);
  const std::optional<int> scale = WholeNumber(argv[6]);
  if (!x || !y || !side || !scale || *x < 0 || *y < 0 || *side < 1 || *scale < 1 || *scale > 16 ||
      *x + *side > 320 || *y + *side > 200) {
    std::cerr << "icongen: the square must lie within the 320 x 200 picture, SCALE 1..16\n";
    return 2;
  }
  const std::optional<std::vector<uint8_t>> file = ReadTitleFile(argv[1]);
  if (!file) {
    std::cerr << "icongen: cannot read " << argv[1] << '\n';
    return 1;
  }
  const std::optional<Screen> screen = DrawTitle(*file);
  if (!screen) {
    std::cerr << "icongen: " << argv[1] << " is too short to hold the title picture\n";
    return 1;
  }
  const IconCut cut{*x, *y, *side, *scale};
  const std::vector<uint8_t> pixels = CutIcon(*screen, cut);
  const int size = cut.side * cut.scale;
  const Picture icon{pixels.data(), size, size, screen->palette.data(), 256};
  if (!WritePalettedPng(argv[2], icon)) {
    std::cerr << "icongen: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  return tw::Run(argc, argv);
}
