// The help text "help.vq!": its lines and heading marks, and the help viewer reading its pages
// in a game (a key is always waiting, so every page is turned at once) with a blank font.
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/flow.h"
#include "assets/help_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw;
  const std::span<const uint8_t> file(data, size);
  HelpLines lines(file);
  HelpLine line;
  size_t seen = 0;
  while (lines.Next(line)) {
    fuzz::Require(line.text.size() <= kHelpLineMaxBytes && line.text.size() <= line.length,
                  "a line keeps at most its cut of the whole");
    seen += line.length;
    fuzz::Require(seen <= size, "the lines lie within the file");
    if (IsHelpHeadingMark(line.text)) HelpHeadingX(line.text);
  }
  Game& g = fuzz::FuzzGame::Fresh();
  // Blank glyphs: the viewer places every line and character (the drawing of ink is the font
  // target's), and a long help text costs no more than its reading.
  fuzz::Folder().Write(kHelpFileName, file);
  ShowHelp(g);
  return 0;
}
