// The title picture "sub.v~q": a block image and its own palette, loaded whole and shown.
#include "assets/pictures.h"
#include "assets/title_file.h"
#include "input/machine.h"

namespace tw {

namespace {

// Entries whose words the data do not reach are left as they are, so a cut file shows in the
// colours already set rather than in black.
void SetTitlePalette(Screen& s, std::span<const uint8_t> data) {
  for (size_t i = 0; i < kTitlePaletteEntries; ++i) {
    const std::optional<Rgb6> c = TitlePaletteEntry(data, i);
    if (!c) return;
    SetPalette(s, static_cast<int>(i), long{c->b} * 65536 + long{c->g} * 256 + c->r);
  }
}

}  // namespace

void ShowTitlePicture(Machine& g) {
  const std::optional<std::vector<uint8_t>> file = g.data.Read(kTitleFileName, kTitleFileMaxBytes);
  if (!file) return;
  const std::span<const uint8_t> data = TitleData(*file);
  SetTitlePalette(g.screen, data);
  PutBlock(g.screen, 0, 0, data, PutAction::Xor);
}

}  // namespace tw
