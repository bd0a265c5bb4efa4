// The control room's game screen, its grey ramp, and the palette of the help pages.
#include "sea/game_screen.h"

#include "assets/pictures.h"
#include "display/screen.h"
#include "game/colours.h"
#include "game/fades.h"
#include "game/game.h"
#include "input/mouse.h"
#include "state/flags.h"

namespace tw {

namespace {

void WriteEntry(Game& g, int index, int red, int green, int blue) {
  const int rgb[] = {red, green, blue};
  WriteDac(g.screen, index, rgb);  // each component taken modulo 64
}

void BuildGreyRamp(Game& g) {
  for (int n = kFirstRampColour; n <= kLastRampColour; ++n) {
    const float f = static_cast<float>(n);
    FadeColor(g, f, f, 0);
    FadeColor(g, f, f, 127);
    FadeColor(g, f, f, 127);
    if (g.state.timeOfDay == kNight) FadeColor(g, f, f, 0);
  }
  g.state.greyRampSet = kOn;
}

// The periscope tube: bands brightening toward the middle, each overlapping the last.
void DrawPeriscopeTube(Game& g) {
  for (int x = 135; x <= 145; x += 2) {
    FillBox(g.screen, x, 0, x + 2, 114, x - 131);
    FillBox(g.screen, 303 - x, 0, 301 - x, 114, x - 131);
  }
}

}  // namespace

void DrawGameScreen(Game& g) {
  HideMouse(g);
  FillBox(g.screen, 0, 0, 319, 199, 0);
  if (g.state.greyRampSet == kOff) BuildGreyRamp(g);
  DrawPicture(g, kControlRoomPicture);
  DrawPeriscopeTube(g);
  DrawPicture(g, kControlRoomFrontPicture);
}

void SetRampPalette(Game& g) {
  for (int i = 1; i <= 63; ++i) WriteEntry(g, i, i, 0, 0);
  for (int i = 64; i <= 126; ++i) WriteEntry(g, i, i, 0, i);
  for (int i = 127; i <= 189; ++i) WriteEntry(g, i, 0, 0, i);
  for (int i = 190; i <= 252; ++i) WriteEntry(g, i, i, 0, i);
}

}  // namespace tw
