// The main loop of a leg: the control under the pointer found by its colour, the screens a click
// opens, the quit prompt, and the end of the leg.
#include <cctype>
#include <string>

#include "app/flow.h"
#include "campaign/statistics.h"
#include "game/arsenal.h"
#include "game/buttons.h"
#include "game/game.h"
#include "game/text_print.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "music/songs.h"
#include "sea/chart.h"
#include "sea/game_screen.h"
#include "sea/periscope.h"

namespace tw {

namespace {

// Each 17 characters wide, so each one covers the last completely.
const char* PanelLabel(float choice) {
  switch (static_cast<int>(choice)) {
    case 1:
      return "    Periscope    ";
    case 4:
      return "   Navigations   ";
    case 5:
      return "  Attack System  ";
    case 6:
      return " Engine Controls ";
    case 7:
      return "  Sub Statistics ";
    case 8:
      return " Weapons Arsenal ";
    default:
      return nullptr;
  }
}

void QuitPrompt(Game& g) {
  SetTimer(g, EventState::Held);
  MouseCursor(g, 2);
  PrintAt(g, 16, 7, "Do you wish to quit ?");
  const std::string key = WaitKey(g);
  if (std::toupper(static_cast<unsigned char>(key[0])) == 'Y') {
    PlaySong(g, 0, "");
    ExitProgram(g);
  }
  SetTimer(g, EventState::On);
  PrintAt(g, 16, 7, std::string(25, ' '));
  MouseCursor(g, 1);
}

// The reserved colours above 245: 246 and 247 on the left and right halves of the panel.
float HoverCode(float colour, float x) {
  if (x >= 168 && x <= 287) {
    if (colour == 246) return 4;
    if (colour == 247) return 5;
  } else if (x >= 0 && x <= 167) {
    if (colour == 246) return 6;
    if (colour == 247) return 7;
  }
  return 0;
}

void FollowPointer(Game& g) {
  GameState& s = g.state;
  HandleButton(g, 130, 11, 172, 125, 1);
  const float colour = static_cast<float>(GetPixel(g.screen, s.mouseX, s.mouseY - 1));
  if (colour == 186 && s.panelChoice != 8) {
    s.panelChoice = 8;
    ShowPanelLabel(g);
  }
  if (colour > 245) {
    const float hoverCode = HoverCode(colour, s.mouseX);
    if (hoverCode != s.panelChoice) {
      s.panelChoice = hoverCode;
      ShowPanelLabel(g);
    }
  }
}

void OpenChosenScreen(Game& g) {
  GameState& s = g.state;
  switch (static_cast<int>(s.panelChoice)) {
    case 1:
      if (s.subDepth < 60) {
        PeriscopeScreen(g);
      } else {
        ShowMessage(g, "too deep to use periscope");
        s.panelChoice = 0;
      }
      break;
    case 4:
      ChartScreen(g, 3);
      break;
    case 5:
      ChartScreen(g, 2);
      break;
    case 6:
      ChartScreen(g, 1);
      break;
    case 7:
      StatisticsScreen(g);
      break;
    case 8:
      WeaponsArsenal(g);
      break;
    default:
      break;
  }
  if (s.panelChoice != 0) {
    s.panelChoice = 0;
    s.panel = 0;
    DrawGameScreen(g);
    MouseCursor(g, 1);
  }
}

ProgramState EndLeg(Game& g) {
  GameState& s = g.state;
  SetTimer(g, EventState::Held);
  PlaySong(g, 0, "");
  s.greyRampSet = 0;
  s.diveCtl = 0;
  s.rudder = 0;
  s.torpedoX = s.torpedoY = 0;
  s.warheadX = s.warheadY = 0;
  MouseCursor(g, 2);
  FillBox(g.screen, 0, 0, 319, 199, 0);
  if (s.voyageEnd == 1) {
    s.voyageEnd = 0;
    return ProgramState::LegSetUp;
  }
  return ProgramState::GameOver;
}

}  // namespace

void ShowPanelLabel(Game& g) {
  if (const char* label = PanelLabel(g.state.panelChoice)) g.lastPanelLabel = label;
  MouseCursor(g, 2);
  SetTextColor(g.screen, 31);
  PrintCentered(g, 23, g.lastPanelLabel);
  MouseCursor(g, 1);
}

ProgramState GameLoop(Game& g) {
  GameState& s = g.state;
  while (true) {
    ReadPointer(g);
    const std::string key = ReadKey(g);
    if (key == "\x1b") QuitPrompt(g);
    FollowPointer(g);
    if (s.leftBtn != 0) OpenChosenScreen(g);
    if (key == "!") s.voyageEnd = 1;
    if (s.subDamage > 99) s.voyageEnd = 2;
    if (s.voyageEnd > 0) return EndLeg(g);
    if (key == "*") s.voyageEnd = 1;
    HostPass(g);
  }
}

}  // namespace tw
