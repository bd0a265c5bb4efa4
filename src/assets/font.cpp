#include "assets/font.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "input/events.h"
#include "state/game.h"

namespace tw {

void LoadFont(Game& g) {
  std::ifstream in("basefont.dat", std::ios::binary);
  if (!in) return;
  std::vector<char> bytes(g.state.fontGlyphs.size());
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::streamsize got = in.gcount();
  if (got < 2) return;
  for (std::streamsize i = 0; i < got; ++i) {
    g.state.fontGlyphs[static_cast<size_t>(i)] = static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
  }
}

// The renderer arrives with the font's glyphs; until then it only honours its one-shot flag.
void DrawFontText(Game& g, int16_t, int16_t, int16_t, int16_t, std::string_view, int16_t) {
  NoDelivery guard(g);
  g.state.typeOut = 0;
}

}  // namespace tw
