// The final score at the end of a quest, in three scenes: the score over a seascape with a
// crewman wading across it, the spinning emblem on the pages of mode 7, and the zoom into the map
// with the bursts over the target.
#include "campaign/final_score.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/font.h"
#include "assets/pictures.h"
#include "base/number_text.h"
#include "game/game.h"
#include "input/events.h"
#include "input/keyboard.h"

namespace tw {

namespace {

constexpr int kBorderColour = 22;
constexpr int kNearSeaColour = 177;
constexpr std::array<uint8_t, 2> kFarSeaTile = {192, 196};

// The emblem and the zoom have no pace of their own; a frame each at this rate lets them be seen.
constexpr uint64_t kFramesPerSecond = 30;

// Runs host passes until frame `n` of an animation that began at `startMillis` is due.
void WaitForFrame(Game& g, uint64_t startMillis, uint64_t n) {
  const uint64_t due = startMillis + n * 1000 / kFramesPerSecond;
  while (g.host.Millis() < due) IdleHostPassUntil(g, due);
}

void DrawSeascape(Game& g) {
  Screen& s = g.screen;
  DrawLine(s, 0, 149, 319, 166, kBorderColour);
  PaintArea(s, 42, 195, kNearSeaColour, kBorderColour);
  DrawLine(s, 0, 82, 319, 86, kBorderColour);
  PaintArea(s, 120, 147, kFarSeaTile, kBorderColour);
  DrawPicture(g, kFinalScorePicture);
}

// Four copies one pixel apart, in colours 41 to 44, make raised letters.
void DrawRaisedScore(Game& g) {
  const std::string score = "Final Score  " + NumberText(g.state.score);
  const std::string cash = "Cash made    S" + NumberText(g.state.cash);
  for (int16_t t = 0; t <= 3; ++t) {
    DrawFontText(g, 20, static_cast<int16_t>(25 + t), kSlantedStyle, kNormalSize, score,
                 static_cast<int16_t>(41 + t));
    DrawFontText(g, 20, static_cast<int16_t>(50 + t), kSlantedStyle, kNormalSize, cash,
                 static_cast<int16_t>(41 + t));
  }
}

void DrawFinalScoreFigure(Screen& s, float x, float y) {
  const CircleOptions nearlyRound{.start = {}, .end = {}, .aspect = -0.0555556};
  DrawLine(s, x + 1, y, x + 1, y - 15, 2);
  DrawLine(s, x - 2, y - 15, x - 2, y, 2);
  DrawCircle(s, x - 1, y - 16, 5, 2, nearlyRound);
  PaintArea(s, x - 1, y - 16, 5, 2);
  DrawLine(s, x - 2, y, x + 1, y, 2);
  PaintArea(s, x - 1, y - 5, 6, 2);  // the tube
  DrawLine(s, x - 5, y + 1, x - 1, y + 3, 104);
  DrawLine(s, x, y + 3, x + 5, y, 104);
  DrawLine(s, x - 4, y + 4, x + 2, y + 5, 104);
  DrawLine(s, x + 5, y + 3, x + 3, y + 4, 104);
}

void EraseFinalScoreFigure(Screen& s, float x, float y) {
  FillBox(s, x - 10, y - 22, x + 5, y + 5, kNearSeaColour);
}

}  // namespace

void ShowScoreScene(Game& g) {
  DrawSeascape(g);
  DrawRaisedScore(g);
  // 98 frames, 2 pixels left and a quarter pixel up each.
  float y = 204;
  for (float x = 190; x >= -4; x -= 2) {
    y -= 0.25f;
    DrawFinalScoreFigure(g.screen, x, y);
    Delay(g, 0.1);
    EraseFinalScoreFigure(g.screen, x, y);
  }
}

int16_t NextEmblemAngle(int16_t angle) {
  angle = static_cast<int16_t>(angle + 90);
  return angle > 300 ? int16_t{0} : angle;
}

void ShowEmblemScene(Game& g) {
  Screen& s = g.screen;
  SetMode(s, 7);
  CopyPage(s, 0, 2);  // page 2 keeps the empty background
  int16_t angle = 0;
  int16_t scale = 0;
  const uint64_t start = g.host.Millis();
  while (scale <= 69) {
    SetPages(s, 1, 0);
    CopyPage(s, 2, 1);
    angle = NextEmblemAngle(angle);
    scale = static_cast<int16_t>(scale + 1);
    const std::array<double, 2> turn = {static_cast<double>(scale), static_cast<double>(angle)};
    DrawMacro(s, "S=TA=", turn);
    DrawMacro(s, "BM160,100 C14 bu10 f5 r5 g5 d5 h5 g5 u5 h5 r5 e5 bd5 p14,14");
    CopyPage(s, 1, 0);
    SetPages(s, 1, 0);
    WaitForFrame(g, start, static_cast<uint64_t>(scale));
  }
}

void ShowTargetScene(Game& g) {
  Screen& s = g.screen;
  SetMode(s, 13);
  // Twenty steps from a 41 x 41 window of the map to a 3 x 3 one on the target.
  const uint64_t start = g.host.Millis();
  for (int t = 1; t <= 20; ++t) {
    const auto step = static_cast<float>(t);
    DrawMapBitmap(g, 26 + step, 10 + step, 69 - step, 53 - step);
    WaitForFrame(g, start, static_cast<uint64_t>(t));
  }
  ResetWindow(s);
  SetWindow(s, -150, -50, 469, 249);  // what follows is drawn shrunk towards the centre
  DrawLine(s, 94, 84, 203, 86, kBorderColour);
  DrawPicture(g, kFinalScoreSecondPicture);
  for (int n = 0; n < 80; ++n) {
    const float x = std::floor(g.rng.Next() * 110) + 100;
    const float y = std::floor(g.rng.Next() * 10) + 75;
    const float r = std::floor(g.rng.Next() * 3) + 1;
    const int k = static_cast<int>(std::floor(g.rng.Next() * 4));
    DrawCircle(s, x, y, r, 40 + k);
    PaintArea(s, x, y, 41 + k, 40 + k);
    Delay(g, 0.0000001);  // until the next step of the clock
  }
  WaitKey(g);
  ResetWindow(s);
}

void ShowFinalScore(Game& g) {
  // A key trap waits until the scenes are over, and the program ends after them: the end-quest
  // key does not start them again, nor does the invulnerability key write over them.
  NoDelivery guard(g);
  // The end-quest key can come in the middle of a battle: the tick would go on drawing its
  // markers and messages over the scenes, and the program ends after them anyway.
  SetTimer(g, EventState::Off);
  ShowScoreScene(g);
  ShowEmblemScene(g);
  ShowTargetScene(g);
}

}  // namespace tw
