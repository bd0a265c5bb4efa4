// The font "basefont.dat": LoadFont takes the file into the glyph block, and a few characters
// of any code are then drawn with it by both renderers, at a size and place the input gives.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/font.h"
#include "assets/font_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw;
  FuzzedDataProvider in(data, size);
  const auto x = in.ConsumeIntegralInRange<int16_t>(-400, 400);
  const auto y = in.ConsumeIntegralInRange<int16_t>(-300, 300);
  const int16_t style = in.PickValueInArray<int16_t>({2, 3, 500, 999, 4, 7});
  const auto fontSize = in.ConsumeIntegralInRange<int16_t>(498, 504);
  const auto step = in.ConsumeIntegralInRange<int16_t>(-2, 3);
  // "~" pauses the text rather than drawing it: no character of the font.
  std::string text = in.ConsumeRandomLengthString(8);
  std::replace(text.begin(), text.end(), '~', ' ');
  const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();

  Game& g = fuzz::FuzzGame::Fresh();
  fuzz::Folder().Write(kFontFileName, file);
  LoadFont(g);
  const auto& glyphs = g.state.fontGlyphs;
  if (file.size() >= 2) {
    const size_t taken = std::min(file.size(), kFontFileBytes);
    fuzz::Require(
        std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(taken), glyphs.begin()),
        "the font holds the file's bytes");
  }
  DrawFontText(g, x, y, style, fontSize, text, 15);
  DrawHelpText(g, text, x, y, step, step, style == 4 ? 4 : 2, 64);
  return 0;
}
