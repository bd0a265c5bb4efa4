#include "campaign/briefing.h"

#include "assets/font.h"
#include "assets/pictures.h"
#include "game/game.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "state/flags.h"

namespace tw {

namespace {

constexpr float kPause = 0.4f;

// The briefing's maps fill the screen above and left of its text.
void SetMapView(Game& g) {
  SetView(g.screen, 0, 0, 269, 150);
}

// A map rectangle magnified into the area above the text lines.
void ZoomMap(Game& g, float x1, float y1, float x2, float y2) {
  SetMapView(g);
  DrawMapBitmap(g, x1, y1, x2, y2);
  ResetView(g.screen);
}

void ShowTheBase(Game& g) {
  FillBox(g.screen, 0, 0, 319, 199, 0);
  SetMapView(g);
  DrawMapBitmap(g, 190, 23, 280, 90);
  DrawFontText(g, 119, 51, kSlantedStyle, kNormalSize, "Iraq", 13);
  DrawFontText(g, 110, 83, kSlantedStyle, kNormalSize, "Saudi Arabia", 13);
  DrawFontText(g, 160, 45, kSlantedStyle, kNormalSize, "Iran", 13);
  DrawFontText(g, 93, 40, kSlantedStyle, kNormalSize, "Syria", 13);
  DrawFontText(g, 75, 21, kSlantedStyle, kNormalSize, "Turkey", 13);
  DrawFontText(g, 145, 60, kSlantedStyle, kNormalSize, "x", 44);
  ResetView(g.screen);
  ResetWindow(g.screen);
}

// Step i of 15: line i on the upper (odd) or lower (even) text line, the closing line at 15,
// the zooms at 3 and 8 and the target's name at 12; each pair is wiped 0.8 s after its end.
void BriefingStep(Game& g, size_t i) {
  g.state.typeOut = kOn;
  if (i % 2 == 1 && i <= 13)
    DrawFontText(g, 2, 175, kSlantedStyle, kNormalSize, kBriefingLines[i - 1], 67);
  if (i % 2 == 0 && i <= 12)
    DrawFontText(g, 0, 190, kSlantedStyle, kNormalSize, kBriefingLines[i - 1], 67);
  if (i == 15) DrawFontText(g, 5, 182, kSlantedStyle, kNormalSize, kBriefingClosingLine, 67);
  if (i == 3) ZoomMap(g, 27, 21, 104, 60);
  if (i == 8) ZoomMap(g, 37, 25, 65, 40);
  if (i == 12) {
    DrawFontText(g, 45, 50, kSlantedStyle, kNormalSize, "Washington, D.C.", 13);
    DrawFontText(g, 102, 71, kSlantedStyle, kNormalSize, "X", 44);
  }
  Delay(g, kPause);
  if (i % 2 == 0) {
    Delay(g, kPause);
    FillBox(g.screen, 0, 160, 319, 199, 0);
  }
}

}  // namespace

void ShowBriefing(Game& g) {
  NoDelivery guard(g);
  ClearScreen(g.screen);
  DrawMapBitmap(g, 0, 0, 319, 199);
  g.state.typeOut = kOn;
  DrawFontText(g, 85, 73, kSlantedStyle, kNormalSize, "Iraq Naval Base - 2030", 67);
  WaitKey(g);
  ShowTheBase(g);
  SetTextColor(g.screen, 40);
  LocateText(g.screen, 20, 4);
  PrintText(g.screen, "Mission briefing:", true);
  for (size_t i = 1; i <= 15; ++i) BriefingStep(g, i);
  // The last pause threw away the keys pressed while the orders were typed: a fresh one ends it.
  WaitKey(g);
}

}  // namespace tw
