/*
 * Text goes through the screen's cursor: a row and column are rounded, LocateText places the
 * cursor and PrintText writes there, while the message box saves the pixels it covers and puts
 * them back afterwards.
 */
#include "game/text_print.h"

#include "base/rounding.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "input/mouse.h"

namespace tw {

void PrintCentered(Game& g, float row, std::string_view text) {
  // Six characters start at column 18; five give 18.5, which also rounds to 18.
  double column = 21.0 - static_cast<double>(text.size()) / 2.0;
  LocateText(g.screen, static_cast<int>(RoundHalfEven(row)),
             static_cast<int>(RoundHalfEven(column)));
  PrintText(g.screen, text, true);
}

void PrintAt(Game& g, float row, float column, std::string_view text) {
  LocateText(g.screen, static_cast<int>(RoundHalfEven(row)),
             static_cast<int>(RoundHalfEven(column)));
  PrintText(g.screen, text, true);
}

void ShowMessage(Game& g, std::string_view text, int colour) {
  HideMouse(g);
  // The block must be saved before the first fill, or PutBlock would restore the box itself.
  GetBlock(g.screen, 50, 50, 270, 100, g.state.messageSave);
  for (int i = 0; i < 4; ++i) {
    FillBox(g.screen, 50, 50, 270, 100, 0);
    DrawBox(g.screen, 50, 50, 270, 100, 15);
    SetTextColor(g.screen, colour);
    PrintCentered(g, 10, text);
    Delay(g, 0.2);
  }
  PutBlock(g.screen, 50, 50, g.state.messageSave, PutAction::Pset);
  ShowMouse(g);
}

}  // namespace tw
