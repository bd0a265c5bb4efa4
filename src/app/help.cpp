// "How to play": the help pages read from "help.vq!", a heading and centred lines a page.
#include <algorithm>
#include <fstream>
#include <string>

#include "app/flow.h"
#include "assets/font.h"
#include "base/rounding.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "sea/game_screen.h"

namespace tw {

namespace {

// Lines end in CR LF; a lone LF or CR ends one too.
bool ReadHelpLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The number after "X": a missing or non-numeric one counts as 0.
int16_t HeadingX(const std::string& line) {
  try {
    double x = std::stod(line.substr(1));
    return static_cast<int16_t>(std::clamp(RoundHalfEven(x), -32768L, 32767L));
  } catch (...) {
    return 0;
  }
}

void StartPage(Game& g) {
  if (g.state.pageShown == 1) WaitKey(g);
  g.state.pageShown = 1;
  ClearScreen(g.screen);
  g.state.lineY = 10;
}

}  // namespace

ProgramState ShowHelp(Game& g) {
  GameState& s = g.state;
  ClearScreen(g.screen);
  HideMouse(g);
  SetRampPalette(g);
  s.pageShown = 0;
  {
    std::ifstream in("help.vq!", std::ios::binary);
    std::string line;
    while (ReadHelpLine(in, line)) {
      if (line == "N") {
        StartPage(g);
        line.clear();
      }
      if (!line.empty() && line[0] == 'X') {
        const int16_t x = HeadingX(line);
        std::string heading;
        ReadHelpLine(in, heading);
        DrawHelpText(g, heading, x, 2, 2, 2, 4, 0);
        line.clear();
      }
      const double x = 144.0 - static_cast<double>(line.size()) * 8.0 / 2.0;
      DrawHelpText(g, line, static_cast<int16_t>(RoundHalfEven(x)),
                   static_cast<int16_t>(RoundHalfEven(s.lineY)), 1, 1, 2, 64);
      s.lineY += 11;
    }
  }
  WaitKey(g);
  ClearScreen(g.screen);
  return ProgramState::TitleMenu;
}

}  // namespace tw
