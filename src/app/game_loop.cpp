// The main loop of a leg: the control under the pointer found by its colour, the screens a click
// opens, the quit prompt, and the end of the leg.
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "app/flow.h"
#include "campaign/statistics.h"
#include "combat/arsenal.h"
#include "combat/buttons.h"
#include "combat/control_room.h"
#include "game/colours.h"
#include "game/game.h"
#include "game/text_print.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "music/songs.h"
#include "sea/chart.h"
#include "sea/game_screen.h"
#include "sea/periscope.h"
#include "state/flags.h"
#include "state/panels.h"

namespace tw {

namespace {

// The prompt's row: 25 cells from row 16, column 7, as pixels.
constexpr int kPromptLeft = 48;
// Text cells are 8 pixels square and counted from 1, so row 16 starts at (16 - 1) * 8 = 120 and
// column 7 at (7 - 1) * 8 = 48.
constexpr int kPromptTop = 120;
constexpr int kPromptRight = kPromptLeft + 25 * 8 - 1;
constexpr int kPromptBottom = kPromptTop + 7;

void QuitPrompt(Game& g) {
  SetTimer(g, EventState::Held);
  HideMouse(g);
  // What the prompt covers goes back afterwards, as a message box does with its block.
  std::vector<uint8_t> covered;
  GetBlock(g.screen, kPromptLeft, kPromptTop, kPromptRight, kPromptBottom, covered);
  PrintAt(g, 16, 7, "Do you wish to quit ?");
  if (std::toupper(WaitKey(g).character) == 'Y') {
    PlaySong(g, kStopSong, "");
    ExitProgram(g);
  }
  SetTimer(g, EventState::On);
  PrintAt(g, 16, 7, std::string(25, ' '));
  PutBlock(g.screen, kPromptLeft, kPromptTop, covered, PutAction::Pset);
  ShowMouse(g);
}

// The two button colours above 245, on the right and the left half of the panel.
float HoverCode(float colour, float x) {
  // The same colour means another control on each half: kChartButtonColour is Navigations at x =
  // 200 and Engine Controls at x = 100. Right of 287 neither counts.
  if (x >= 168 && x <= 287) {
    if (colour == kChartButtonColour) return kChoiceNavigations;
    if (colour == kAttackButtonColour) return kChoiceAttackSystem;
  } else if (x >= 0 && x <= 167) {
    if (colour == kChartButtonColour) return kChoiceEngineControls;
    if (colour == kAttackButtonColour) return kChoiceStatistics;
  }
  return kChoiceNone;
}

void FollowPointer(Game& g) {
  GameState& s = g.state;
  HandleButton(g, kPeriscopePictureBox);
  const float colour = static_cast<float>(GetPixel(g.screen, s.mouseX, s.mouseY - 1));
  if (colour == kArsenalButtonColour && s.panelChoice != kChoiceArsenal) {
    s.panelChoice = kChoiceArsenal;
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
  switch (ChoiceCode(s.panelChoice)) {
    case kChoicePeriscope:
      // Depth 59 still allows the periscope, 60 does not. The refusal clears the choice itself, so
      // the redraw at the end is skipped.
      if (s.subDepth < 60) {
        PeriscopeScreen(g);
      } else {
        ShowMessage(g, "too deep to use periscope");
        s.panelChoice = kChoiceNone;
      }
      break;
    case kChoiceNavigations:
      ChartScreen(g, kPanelNavigations);
      break;
    case kChoiceAttackSystem:
      ChartScreen(g, kPanelAttackSystem);
      break;
    case kChoiceEngineControls:
      ChartScreen(g, kPanelEngineControls);
      break;
    case kChoiceStatistics:
      StatisticsScreen(g);
      break;
    case kChoiceArsenal:
      WeaponsArsenal(g);
      break;
    default:
      break;
  }
  if (s.panelChoice != kChoiceNone) {
    s.panelChoice = kChoiceNone;
    s.panel = kPanelGameScreen;
    DrawGameScreen(g);
    ShowMouse(g);
  }
}

ProgramState EndLeg(Game& g) {
  GameState& s = g.state;
  SetTimer(g, EventState::Held);
  PlaySong(g, kStopSong, "");
  s.greyRampSet = kOff;
  s.diveCtl = kHoldDepth;
  s.rudder = kAmidships;
  // Nothing of this battle acts in the next: no weapon flies on and no ship stays locked.
  RemoveWeaponsInFlight(s);
  s.lockedShip = 0;
  HideMouse(g);
  FillBox(g.screen, 0, 0, 319, 199, 0);
  if (s.voyageEnd == kLegOver) {
    s.voyageEnd = kLegRunning;
    return ProgramState::LegSetUp;
  }
  return ProgramState::GameOver;
}

}  // namespace

ProgramState GameLoop(Game& g) {
  GameState& s = g.state;
  while (true) {
    ReadPointer(g);
    const std::optional<Key> key = ReadKey(g);
    if (key == kEscapeKey) QuitPrompt(g);
    FollowPointer(g);
    if (s.leftBtn != 0) OpenChosenScreen(g);
    if (key == CharacterKey('!')) s.voyageEnd = kLegOver;
    if (SubmarineLost(s)) s.voyageEnd = kSubmarineLost;
    if (s.voyageEnd > kLegRunning) return EndLeg(g);
    if (key == CharacterKey('*')) s.voyageEnd = kLegOver;
    IdleHostPass(g);
  }
}

}  // namespace tw
