// "How to play": the help pages read from "help.vq!", a heading and centred lines a page.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/flow.h"
#include "assets/font.h"
#include "assets/help_file.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "sea/game_screen.h"
#include "game/game.h"
#include "base/rounding.h"

namespace tw {

namespace {

void StartPage(Game& g) {
  if (g.state.pageShown == 1) WaitKey(g);
  g.state.pageShown = 1;
  ClearScreen(g.screen);
  g.state.lineY = kHelpPageTopY;
}

}  // namespace

ProgramState ShowHelp(Game& g) {
  GameState& s = g.state;
  ClearScreen(g.screen);
  HideMouse(g);
  SetRampPalette(g);
  s.pageShown = 0;
  const std::vector<uint8_t> file =
      g.data.Read(kHelpFileName, kHelpFileMaxBytes).value_or(std::vector<uint8_t>());
  HelpLines lines(file);
  HelpLine line;
  while (lines.Next(line)) {
    if (IsHelpPageMark(line.text)) {
      StartPage(g);
      line = HelpLine{};
    }
    if (IsHelpHeadingMark(line.text)) {
      const int16_t x = HelpHeadingX(line.text);
      HelpLine heading;
      lines.Next(heading);
      DrawHelpText(g, heading.text, x, 2, 2, 2, 4, 0);
      line = HelpLine{};
    }
    // Centred on the line's whole length; positions far off the screen stay there, never wrap.
    const double x = 144.0 - static_cast<double>(line.length) * 8.0 / 2.0;
    DrawHelpText(g, line.text, RoundHalfEven(x), RoundHalfEven(s.lineY), 1, 1, 2, 64);
    s.lineY += kHelpLineStep;
  }
  WaitKey(g);
  ClearScreen(g.screen);
  return ProgramState::TitleMenu;
}

}  // namespace tw
