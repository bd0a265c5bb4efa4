// The arsenal screen: its loop over the five weapon quadrants, what their codes do, and its
// drawing.
#include "combat/arsenal.h"

#include <array>
#include <string>
#include <string_view>

#include "assets/pictures.h"
#include "base/number_text.h"
#include "game/game.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/press.h"
#include "state/flags.h"

namespace tw {

namespace {

// A line of the arsenal's text: a fixed word, or a stock when `stock` is set.
struct Label {
  int row, column;
  std::string_view text;
  float GameState::*stock;
};

constexpr std::array<Label, 16> kLabels = {{
    {4, 10, "nuclear", nullptr},
    {5, 10, "warheads", nullptr},
    {6, 14, "", &GameState::warheads},
    {13, 10, "nuclear", nullptr},
    {14, 11, "mines", nullptr},
    {15, 13, "", &GameState::mines},
    {21, 11, "poopy", nullptr},
    {22, 10, "torpedos", nullptr},
    {23, 12, "", &GameState::torpedoes},
    {8, 29, "atomic", nullptr},
    {9, 29, "missle", nullptr},
    {10, 28, "launcher", nullptr},
    {11, 31, "", &GameState::missiles},
    {20, 29, "homing", nullptr},
    {21, 29, "device", nullptr},
    {22, 32, "", &GameState::homingDevices},
}};

constexpr int kOutlineColour = 31;
constexpr int kTextColour = 66;

void OutlineSelected(Game& g) {
  for (const WeaponQuadrant& q : kWeaponQuadrants) {
    const Box& b = q.box;
    if (q.weapon == g.state.weaponName) DrawBox(g.screen, b.x1, b.y1, b.x2, b.y2, kOutlineColour);
  }
}

void ChooseWeapon(Game& g, size_t index) {
  g.state.weaponName = kWeaponQuadrants[index].weapon;
  for (size_t i = 0; i < kWeaponQuadrants.size(); ++i) {
    const Box& q = kWeaponQuadrants[i].box;
    DrawBox(g.screen, q.x1, q.y1, q.x2, q.y2, i == index ? kOutlineColour : 0);
  }
}

void WriteLabels(Game& g) {
  SetTextColor(g.screen, kTextColour);
  for (const Label& l : kLabels) {
    LocateText(g.screen, l.row, l.column);
    if (l.stock) {
      PrintText(g.screen, NumberText(g.state.*l.stock), true);
    } else {
      PrintText(g.screen, l.text, true);
    }
  }
}

}  // namespace

// Twenty painted discs, 224 outermost to 243 innermost, and two arcs over them.
void DrawMineEmblem(Game& g) {
  Screen& s = g.screen;
  int colour = 223;
  for (int r = 22; r >= 3; --r) {
    ++colour;
    DrawCircle(s, 30, 100, r, colour, {.start = {}, .end = {}, .aspect = 1.0});
    PaintArea(s, 30, 100, colour, colour);
  }
  DrawCircle(s, 30, 98, 22, 240, {.start = 3.0, .end = {}, .aspect = -0.7444444});
  DrawCircle(s, 30, 101, 24, 240, {.start = 5.1, .end = 1.6, .aspect = 7.6});
}

void WeaponsArsenal(Game& g) {
  GameState& s = g.state;
  HideMouse(g);
  DrawArsenal(g);
  ShowMouse(g);
  // The press that opened the arsenal is still down: only a press made here chooses.
  PressWatch press = WatchPresses(g);
  while (true) {
    const bool newPress = PressPass(g, press);
    if (ReadKey(g) == kEscapeKey) return;
    if (newPress) {
      for (const WeaponQuadrant& q : kWeaponQuadrants) HandleButton(g, q.box);
    }
    if (SubmarineLost(s)) {
      s.voyageEnd = kSubmarineLost;
      return;
    }
  }
}

void DrawArsenal(Game& g) {
  NoDelivery guard(g);
  g.state.chartShown = kOff;  // the tick must not draw the chart's information area over this
  FillBox(g.screen, 0, 0, 319, 199, 0);
  OutlineSelected(g);
  WriteLabels(g);
  DrawMineEmblem(g);
  DrawPicture(g, kWeaponsPicture);
}

bool ArsenalAction(Game& g, int code) {
  if (code < kButtonWarhead || code > kButtonHoming) return false;
  ChooseWeapon(g, static_cast<size_t>(code - kButtonWarhead));
  return true;
}

}  // namespace tw
