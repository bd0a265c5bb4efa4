// The intro credits, the title screen and its three-item menu.
#include "app/flow.h"
#include "assets/font.h"
#include "assets/pictures.h"
#include "combat/buttons.h"
#include "combat/title_menu.h"
#include "game/game.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "music/songs.h"
#include "state/panels.h"

namespace tw {

namespace {

// Draws the text three times, each copy one pixel further right and down and one colour higher: an
// item at 100, 125 ends at 102, 127 in colour 28, on top of 26 and 27.
void DrawMenuItem(Game& g, int16_t x, int16_t y, const char* text) {
  for (int16_t i = 0; i < 3; ++i) {
    DrawFontText(g, static_cast<int16_t>(x + i), static_cast<int16_t>(y + i), kSlantedStyle,
                 kNormalSize, text, static_cast<int16_t>(26 + i));
  }
}

}  // namespace

ProgramState ShowIntro(Game& g) {
  // The traps only get their keys here; ShowTitleScreen binds the handlers and switches them on.
  DefineKeyTrap(g, kInvulnerabilityTrap, kShiftAlt, 47);
  DefineKeyTrap(g, kEndQuestTrap, kShiftCtrl, 68);
  PlaySong(g, kPlaySong, "SUBSONG");
  Delay(g, 1);
  DrawFontText(g, 10, 40, kShadedStyle, kNormalSize, "Vandel \\ Orrisk Productions", 124);
  Delay(g, 1);
  DrawFontText(g, 33, 140, kShadedStyle, kNormalSize, "Proudly Present", 124);
  Delay(g, 2);
  DrawFontText(g, 56, 70, kShadedStyle, EnlargedSize(6), "V\\O", 154);
  Delay(g, 1);
  PlaySong(g, kStopSong, "");
  WaitKey(g);
  ClearScreen(g.screen);
  return ProgramState::TitleMenu;
}

void ShowTitleScreen(Game& g) {
  // Runs each time the title is shown, so a quest begun after a lost one starts from the defaults.
  LoadNewQuestDefaults(g.state);
  ShowTitlePicture(g);
  DrawMenuItem(g, 100, 125, "Begin new quest");
  DrawMenuItem(g, 100, 150, "Continue old quest");
  DrawMenuItem(g, 100, 175, "How to play");
  ShowMouse(g);
  // MainMenu returns as soon as it sees a choice, so one left from before would skip the menu.
  g.state.panelChoice = kChoiceNone;
  BindKeyTrap(g, kInvulnerabilityTrap, InvulnerabilityKey);
  BindKeyTrap(g, kEndQuestTrap, EndQuestKey);
  SetKeyTrap(g, kInvulnerabilityTrap, EventState::On);
  SetKeyTrap(g, kEndQuestTrap, EventState::On);
}

// Polls until a choice is made, looking at the boxes only while the left button is down. Escape
// leaves through ExitProgram's throw, so the loop does not go on after it.
ProgramState MainMenu(Game& g) {
  while (true) {
    ReadPointer(g);
    if (ReadKey(g) == kEscapeKey) {
      HideMouse(g);
      ExitProgram(g);
    }
    if (g.state.leftBtn != 0) {
      for (const Box& b : kTitleMenuBoxes) HandleButton(g, b);
    }
    if (g.state.panelChoice == kChoiceNewQuest) return ProgramState::Briefing;
    // Loads the quest at once and passes on its LegSetUp, whereas the other two choices only name
    // the next state.
    if (g.state.panelChoice == kChoiceContinueQuest) return ContinueQuest(g);
    if (g.state.panelChoice == kChoiceHowToPlay) return ProgramState::Help;
    IdleHostPass(g);
  }
}

}  // namespace tw
