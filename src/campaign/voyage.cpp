#include "campaign/voyage.h"

#include <array>
#include <optional>
#include <string>

#include "assets/font.h"
#include "assets/pictures.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "campaign/ports.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "state/game_state.h"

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
    {kUpKey.scan, 0, -2, 0, -10, 1},
    {kLeftKey.scan, -2, 0, -13, 0, 2},
    {kRightKey.scan, 2, 0, 13, 0, 2},
    {kDownKey.scan, 0, 2, 0, 10, 1},
}};

const ArrowStep* ArrowOf(int code) {
  for (const ArrowStep& a : kArrowSteps) {
    if (a.code == code) return &a;
  }
  return nullptr;
}

// The 27 x 21 pixels under the marker: saved around its centre, put back at the same corner.
constexpr float kUnderMarkerHalfWidth = 13;
constexpr float kUnderMarkerHalfHeight = 10;

void SaveUnderMarker(Game& g) {
  const GameState& s = g.state;
  GetBlock(g.screen, s.markerX - kUnderMarkerHalfWidth, s.markerY - kUnderMarkerHalfHeight,
           s.markerX + kUnderMarkerHalfWidth, s.markerY + kUnderMarkerHalfHeight,
           g.state.markerSave);
}

void EraseMarker(Game& g) {
  PutBlock(g.screen, g.state.markerX - kUnderMarkerHalfWidth,
           g.state.markerY - kUnderMarkerHalfHeight, g.state.markerSave, PutAction::Pset);
}

void DrawMarker(Game& g, int shape) {
  const double x = g.state.markerX, y = g.state.markerY;
  if (shape == 1)
    DrawCircle(g.screen, x, y, 10, kMarkerColour, {.start = {}, .end = {}, .aspect = 3.2});
  if (shape == 2)
    DrawCircle(g.screen, x, y, 13, kMarkerColour, {.start = {}, .end = {}, .aspect = -0.7833334});
  if (shape != 0) PaintArea(g.screen, x, y, kMarkerFill, kMarkerColour);
}

MarkerPlace PlaceOf(const GameState& s) {
  return {s.mapCol, s.mapRow, s.markerX, s.markerY};
}

void PlaceMarker(GameState& s, const MarkerPlace& p) {
  s.mapCol = p.mapCol;
  s.mapRow = p.mapRow;
  s.markerX = p.markerX;
  s.markerY = p.markerY;
}

// The arrow's move and the colour ahead of the moved marker.
MarkerStep LookAhead(const MarkerPlace& from, int code, const Voyage& voyage,
                     const SectorColour& colourAt) {
  MarkerStep step{voyage.colour, voyage.shape, from, from, from};
  if (const ArrowStep* arrow = ArrowOf(code)) {
    step.looked.markerX += arrow->dx;
    step.looked.markerY += arrow->dy;
    step.shape = arrow->shape;
    step.colour = colourAt(from.mapCol, from.mapRow, step.looked.markerX + arrow->aheadX,
                           step.looked.markerY + arrow->aheadY);
  }
  return step;
}

// Where a colour that blocks turns the marker back to: 2 pixels behind where the step began.
// Mended: turned back onto land lying behind it, the marker would walk into it and across it a
// press at a time; it bounces back to where the step began instead.
MarkerPlace TurnBack(const MarkerPlace& from, const MarkerStep& step, int code,
                     const SectorColour& colourAt) {
  if (IsPassableSea(step.colour)) return step.looked;
  MarkerPlace turned = step.looked;
  if (const ArrowStep* arrow = ArrowOf(code)) {
    turned.markerX -= 2 * arrow->dx;
    turned.markerY -= 2 * arrow->dy;
  }
  if (!IsPassableSea(colourAt(turned.mapCol, turned.mapRow, turned.markerX, turned.markerY))) {
    return from;
  }
  return turned;
}

// Each change sees the ones before it, so a marker can leave a sector on both axes at once.
// Mended: a marker put onto land in the new sector could never move again; the sector changes
// only when the marker's centre lands on sea there, and otherwise the step is not taken.
MarkerPlace CrossSectors(const MarkerPlace& from, const MarkerPlace& turned,
                         const SectorColour& colourAt) {
  MarkerPlace p = turned;
  if (p.mapRow < kMapRows && p.markerY > 180) {
    p.markerY = 20;
    p.mapRow += 1;
  }
  if (p.mapRow > 1 && p.markerY < 20) {
    p.markerY = 175;
    p.mapRow -= 1;
  }
  if (p.mapCol > 1 && p.markerX < 20) {
    p.markerX = 300;
    p.mapCol -= 1;
  }
  if (p.mapCol < kMapColumns && p.markerX > 300) {
    p.markerX = 29;
    p.mapCol += 1;
  }
  if (p.mapCol == turned.mapCol && p.mapRow == turned.mapRow) return p;
  return IsPassableSea(colourAt(p.mapCol, p.mapRow, p.markerX, p.markerY)) ? p : from;
}

// Shows the sector (column, row) unless the screen shows it already.
void ShowSectorOf(Game& g, float column, float row) {
  if (g.state.mapCol == column && g.state.mapRow == row) return;
  g.state.mapCol = column;
  g.state.mapRow = row;
  ShowSector(g);
}

// The world map's part that a sector covers, sectors counted from 1.
constexpr float kSectorWidth = 80;
constexpr float kSectorHeight = 50;
float SectorLeft(float column) {
  return kSectorWidth * column - kSectorWidth;
}
float SectorTop(float row) {
  return kSectorHeight * row - kSectorHeight;
}

}  // namespace

void ShowWhereTheSubmarineIs(Game& g) {
  const GameState& s = g.state;
  DrawWorldMap(g);
  const std::string text =
      "Submarine located at - " + NumberText(s.mapCol) + ", " + NumberText(s.mapRow);
  DrawFontText(g, 20, 20, kSlantedStyle, kNormalSize, text, 41);
  DrawFontText(g, 20, 21, kSlantedStyle, kNormalSize, text, 42);
  const float x0 = SectorLeft(s.mapCol), y0 = SectorTop(s.mapRow);
  DrawBox(g.screen, x0, y0, x0 + kSectorWidth, y0 + kSectorHeight, 31);
}

void ShowSector(Game& g) {
  const float x0 = SectorLeft(g.state.mapCol), y0 = SectorTop(g.state.mapRow);
  FillBox(g.screen, 0, 0, 319, 199, 0);
  DrawMapBitmap(g, x0, y0, x0 + kSectorWidth, y0 + kSectorHeight);
}

MarkerStep StepMarker(const MarkerPlace& from, int code, const Voyage& voyage,
                      const SectorColour& colourAt) {
  MarkerStep step = LookAhead(from, code, voyage, colourAt);
  step.turned = TurnBack(from, step, code, colourAt);
  step.sailed = CrossSectors(from, step.turned, colourAt);
  return step;
}

StepEnd SailStep(Game& g, Voyage& voyage, int code) {
  GameState& s = g.state;
  EraseMarker(g);
  const MarkerPlace from = PlaceOf(s);
  // The sector shown, with the marker erased, is the view the step looks at.
  const SectorColour onScreen = [&g](float, float, float x, float y) {
    return GetPixel(g.screen, x, y);
  };
  const MarkerStep step = LookAhead(from, code, voyage, onScreen);
  voyage.colour = step.colour;
  voyage.shape = step.shape;
  PlaceMarker(s, step.looked);
  if (step.colour == kObjectiveColour) return StepEnd::Objective;
  if (step.colour == kPortColour) {
    VisitPort(g);
    ShowSector(g);
  }
  PlaceMarker(s, TurnBack(from, step, code, onScreen));
  ++voyage.steps;
  if (voyage.steps > kEncounterAfter && Int(g.rng.Next() * 20) == 7) return StepEnd::FleetMet;
  // The new sector is shown to be looked at; the old one again when the marker stays.
  const MarkerPlace sailed =
      CrossSectors(from, PlaceOf(s), [&g](float column, float row, float x, float y) {
        ShowSectorOf(g, column, row);
        return GetPixel(g.screen, x, y);
      });
  ShowSectorOf(g, sailed.mapCol, sailed.mapRow);
  PlaceMarker(s, sailed);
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
    const std::optional<Key> key = ReadKey(g);
    if (!key || key->character != 0 || key->scan == 0) {  // only the keys without a character
      IdleHostPass(g);
      continue;
    }
    const StepEnd end = SailStep(g, voyage, key->scan);
    if (end == StepEnd::FleetMet) return VoyageEnd::FleetMet;
    if (end == StepEnd::Objective) return VoyageEnd::Objective;
  }
}

}  // namespace tw
