// Text on the 40 x 25 grid of mode 13: centred lines, placed lines and the modal message box.
#pragma once

#include <string_view>

namespace tw {

struct Game;

// Column round(21 - length / 2), halves to even; then the text with a line end.
void PrintCentered(Game& g, float row, std::string_view text);
void PrintAt(Game& g, float row, float column, std::string_view text);
// The colour of a message's text on its black box.
inline constexpr int kMessageColour = 40;

// A message box of 0.8 seconds over (50, 50)-(270, 100); keys pressed meanwhile are lost. A
// message shown under a palette that makes colour 40 dark is given another colour.
void ShowMessage(Game& g, std::string_view text, int colour = kMessageColour);

}  // namespace tw
