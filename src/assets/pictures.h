// Pictures: the drawing records of the picture file and the title picture.
#pragma once

namespace tw {

struct Game;

// Plays `count` drawing records starting at 1-based byte `start` of "sub-all.v#q".
void DrawPicture(Game& g, float start, double count);

// "sub.v~q" with its own palette at the top-left corner of the cleared screen.
void ShowTitlePicture(Game& g);

}  // namespace tw
