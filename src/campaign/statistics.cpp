// The Sub Statistics screen: the submarine's figures over a magnified piece of the world map.
#include "campaign/statistics.h"

#include <array>
#include <string>
#include <string_view>

#include "assets/font.h"
#include "assets/pictures.h"
#include "base/number_text.h"
#include "combat/arsenal.h"
#include "game/game.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "state/flags.h"

namespace tw {

namespace {

// One line of figures: fixed words, then a value of the game state and its unit.
struct Figure {
  int16_t x, y, colour;
  std::string_view words;
  float GameState::*value;  // none for a heading
  std::string_view unit;
};

constexpr std::array<Figure, 13> kFigures = {{
    {130, 31, 48, "Statistics", nullptr, ""},
    {28, 55, 30, "Cash   $", &GameState::cash, ""},
    {28, 63, 29, "Speed  ", &GameState::subSpeed, " knots"},
    {28, 71, 27, "Depth  ", &GameState::subDepth, " meters"},
    {134, 87, 26, "Sub Damage", nullptr, ""},
    {150, 96, 24, "", &GameState::subDamage, "%"},
    {5, 111, 23, "Nuclear Warheads -", &GameState::warheads, ""},
    {5, 119, 21, "Nuclear Mines    -", &GameState::mines, ""},
    {5, 127, 20, "Crappy Torpedoes -", &GameState::torpedoes, ""},
    {4, 135, 18, "Atomic Rockets   -", &GameState::missiles, ""},
    {4, 143, 16, "Homing Devices   -", &GameState::homingDevices, ""},
    {0, 159, 14, "Ships sunk on current voyage -", &GameState::sunkCount, ""},
    {0, 167, 13, "Total Score                  -", &GameState::score, ""},
}};

std::string FigureText(const GameState& s, const Figure& f) {
  std::string text(f.words);
  if (f.value) text += NumberText(s.*f.value);
  text += f.unit;
  return text;
}

}  // namespace

void StatisticsScreen(Game& g) {
  GameState& s = g.state;
  HideMouse(g);
  DrawStatistics(g);
  ShowMouse(g);
  while (true) {
    IdleHostPass(g);
    ReadPointer(g);  // clicks do nothing here
    if (ReadKey(g) == kEscapeKey) return;
    // The tick goes on meanwhile, so the submarine can be lost while the figures are shown.
    if (SubmarineLost(s)) {
      s.voyageEnd = kSubmarineLost;
      return;
    }
  }
}

void DrawStatistics(Game& g) {
  NoDelivery guard(g);
  Screen& screen = g.screen;
  FillBox(screen, 0, 0, 319, 199, 0);
  // The map in the game's own colours: the map palette would spoil the control room's.
  g.state.keepPalette = kOn;
  DrawMapBitmap(g, 210, 33, 270, 80);
  // The weapons, as the arsenal shows them, moved 50 pixels right.
  SetWindow(screen, -50, 0, 269, 199);
  DrawMineEmblem(g);
  DrawPicture(g, kWeaponsPicture);
  ResetWindow(screen);
  for (const Figure& f : kFigures) {
    DrawFontText(g, f.x, f.y, kSlantedStyle, kNormalSize, FigureText(g.state, f), f.colour);
  }
}

}  // namespace tw
