#include "campaign/voyage.h"

#include <array>
#include <string>

#include "assets/font.h"
#include "assets/pictures.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "campaign/ports.h"
#include "game/game.h"
#include "input/keyboard.h"

namespace tw {

namespace {

constexpr int kObjectiveColour = 11;
constexpr int kPortColour = 13;
constexpr int kMarkerColour = 2;
constexpr int kMarkerFill = 4;
constexpr int kEncounterAfter = 80;  // steps that never meet a fleet

// An arrow key's move of the marker, the point ahead whose colour decides, and the shape.
struct ArrowStep {
  int code;
  float dx;
  float dy;
  float aheadX;
  float aheadY;
  int shape;
};
constexpr std::array<ArrowStep, 4> kArrowSteps = {{
    {72, 0, -2, 0, -10, 1},  // Up
    {75, -2, 0, -13, 0, 2},  // Left
    {77, 2, 0, 13, 0, 2},    // Right
    {80, 0, 2, 0, 10, 1},    // Down
}};

const ArrowStep* ArrowOf(int code) {
  for (const ArrowStep& a : kArrowSteps) {
    if (a.code == code) return &a;
  }
  return nullptr;
}

// The 27 x 21 pixels under the marker.
void SaveUnderMarker(Game& g) {
  const GameState& s = g.state;
  GetBlock(g.screen, s.markerX - 13, s.markerY - 10, s.markerX + 13, s.markerY + 10,
           g.state.markerSave);
}

void EraseMarker(Game& g) {
  PutBlock(g.screen, g.state.markerX - 13, g.state.markerY - 10, g.state.markerSave,
           PutAction::Pset);
}

void DrawMarker(Game& g, int shape) {
  const double x = g.state.markerX, y = g.state.markerY;
  if (shape == 1)
    DrawCircle(g.screen, x, y, 10, kMarkerColour, {.start = {}, .end = {}, .aspect = 3.2});
  if (shape == 2)
    DrawCircle(g.screen, x, y, 13, kMarkerColour, {.start = {}, .end = {}, .aspect = -0.7833334});
  if (shape != 0) PaintArea(g.screen, x, y, kMarkerFill, kMarkerColour);
}

// Each change sees the ones before it, so a marker can leave a sector on both axes at once.
void ChangeSector(Game& g) {
  GameState& s = g.state;
  if (s.mapRow < 4 && s.markerY > 180) {
    s.markerY = 20;
    s.mapRow += 1;
    ShowSector(g);
  }
  if (s.mapRow > 1 && s.markerY < 20) {
    s.markerY = 175;
    s.mapRow -= 1;
    ShowSector(g);
  }
  if (s.mapCol > 1 && s.markerX < 20) {
    s.markerX = 300;
    s.mapCol -= 1;
    ShowSector(g);
  }
  if (s.mapCol < 4 && s.markerX > 300) {
    s.markerX = 29;
    s.mapCol += 1;
    ShowSector(g);
  }
}

void ShowWhereTheSubmarineIs(Game& g) {
  const GameState& s = g.state;
  DrawWorldMap(g);
  const std::string text =
      "Submarine located at - " + NumberText(s.mapCol) + ", " + NumberText(s.mapRow);
  DrawFontText(g, 20, 20, 2, 0, text, 41);
  DrawFontText(g, 20, 21, 2, 0, text, 42);
  const float x0 = 80 * s.mapCol - 80, y0 = 50 * s.mapRow - 50;
  DrawBox(g.screen, x0, y0, x0 + 80, y0 + 50, 31);
}

}  // namespace

void ShowSector(Game& g) {
  const float x0 = 80 * g.state.mapCol - 80, y0 = 50 * g.state.mapRow - 50;
  FillBox(g.screen, 0, 0, 319, 199, 0);
  DrawMapBitmap(g, x0, y0, x0 + 80, y0 + 50);
}

StepEnd SailStep(Game& g, Voyage& voyage, int code) {
  GameState& s = g.state;
  EraseMarker(g);
  const float startX = s.markerX, startY = s.markerY;
  const ArrowStep* arrow = ArrowOf(code);
  if (arrow != nullptr) {
    s.markerX += arrow->dx;
    s.markerY += arrow->dy;
    voyage.shape = arrow->shape;
    voyage.colour = GetPixel(g.screen, s.markerX + arrow->aheadX, s.markerY + arrow->aheadY);
  }
  if (voyage.colour == kObjectiveColour) return StepEnd::Objective;
  if (voyage.colour == kPortColour) {
    VisitPort(g);
    ShowSector(g);
  }
  if (!IsPassableSea(voyage.colour)) {
    if (arrow != nullptr) {
      s.markerX -= 2 * arrow->dx;
      s.markerY -= 2 * arrow->dy;
    }
    // Mended: turned back onto land lying behind it, the marker would walk into it and across
    // it a press at a time; it bounces back to where the step began instead.
    if (!IsPassableSea(GetPixel(g.screen, s.markerX, s.markerY))) {
      s.markerX = startX;
      s.markerY = startY;
    }
  }
  ++voyage.steps;
  if (voyage.steps > kEncounterAfter && Int(g.rng.Next() * 20) == 7) return StepEnd::FleetMet;
  ChangeSector(g);
  SaveUnderMarker(g);
  DrawMarker(g, voyage.shape);
  Delay(g, 0.00001);
  return StepEnd::Sailing;
}

VoyageEnd SeaVoyage(Game& g) {
  ShowWhereTheSubmarineIs(g);
  WaitKey(g);
  ShowSector(g);
  SaveUnderMarker(g);
  Voyage voyage;
  while (true) {
    const std::string key = ReadKey(g);
    if (key.size() != 2 || key[1] == 0) {
      IdleHostPass(g);
      continue;
    }
    const StepEnd end = SailStep(g, voyage, static_cast<unsigned char>(key[1]));
    if (end == StepEnd::FleetMet) return VoyageEnd::FleetMet;
    if (end == StepEnd::Objective) return VoyageEnd::Objective;
  }
}

}  // namespace tw
