// The game's pictures: the drawing records of "sub-all.v#q", the title picture "sub.v~q" and
// the world map "map.bmp", each read from the game's data folder when it is drawn.
#pragma once

#include <cstdint>

#include "assets/picture_slots.h"

namespace tw {

struct Machine;
struct Screen;

// Plays `count` drawing records starting at 1-based byte `start` of "sub-all.v#q", in the
// current viewport and world window. The timer tick waits until the picture is complete.
// Drawing stops where the file ends inside a record; a missing file draws nothing.
void DrawPicture(Machine& g, float start, double count);
// One of the pictures the game draws, as the packer laid it out.
void DrawPicture(Machine& g, const PictureSlot& slot);

// "sub.v~q": sets the palette from the file's table and puts its image with XOR at (0, 0),
// onto the screen the caller has just cleared. A file too short for part of the palette
// leaves those entries as they were.
void ShowTitlePicture(Machine& g);

// The map rectangle (x1, y1)-(x2, y2), in map coordinates, drawn to fill the current viewport.
// Sets the map colours of the palette unless `keepPalette` is set, and clears that flag.
// Leaves no world window behind. A missing or headerless file draws nothing; a flat window
// (x1 = x2 or y1 = y2) makes SetWindow throw, as it does for every caller.
void DrawMapBitmap(Machine& g, float x1, float y1, float x2, float y2);

// The bytes first..last (1-based) of a map row of `drawnBytes` pixel bytes whose boxes can show
// in the current viewport and window; the rest of a very wide row is passed over unread.
struct MapRowBytesShown {
  int64_t first;
  int64_t last;  // none when last < first
};
MapRowBytesShown MapBytesInView(const Screen& s, int64_t drawnBytes);

// The whole map, (0, 0)-(319, 199), on the current viewport.
void DrawWorldMap(Machine& g);

}  // namespace tw
