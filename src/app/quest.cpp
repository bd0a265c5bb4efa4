// A quest: its beginning or continuation, each leg's set-up with its voyage, the loss of the
// submarine, the end at the final objective, the two key-trap handlers and the exit.
#include "app/flow.h"
#include "assets/font.h"
#include "assets/pictures.h"
#include "base/rounding.h"
#include "campaign/briefing.h"
#include "campaign/final_score.h"
#include "campaign/saved_quest.h"
#include "campaign/voyage.h"
#include "game/colours.h"
#include "game/fades.h"
#include "game/game.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "music/songs.h"
#include "sea/fleet.h"
#include "sea/game_screen.h"
#include "state/flags.h"
#include "state/panels.h"
#include "tick/tick.h"

namespace tw {

namespace {

// SetUpLeg runs the same loop over the ramp with 0 as its last argument, so a change to the ramp's
// bounds reaches both.
void FadeGreysUp(Game& g) {
  for (int i = kFirstRampColour; i <= kLastRampColour; ++i) {
    FadeColor(g, static_cast<float>(i), static_cast<float>(i), 127);
  }
}

// The pointer is left hidden. BeginQuest shows it again itself; after ContinueQuest the next
// ShowMouse in these functions is SetUpLeg's, once the voyage is over.
void ClearToFreshPalette(Game& g) {
  HideMouse(g);
  ClearScreen(g.screen);
  ResetPalette(g.screen);
  FadeGreysUp(g);
}

// Mode 12 for an instant between two clears: a full reset of screen and palette.
void ResetScreen(Game& g) {
  ClearScreen(g.screen);
  SetMode(g.screen, 12);
  ClearScreen(g.screen);
  SetMode(g.screen, 13);
}

// Colours 222 to 244 become a ramp whose blue is the index less 222: 222 is black, 230 gets blue 8
// and 244 gets blue 22.
void SeaPalette(Game& g) {
  for (int c = 222; c <= 244; ++c) {
    const int blue[] = {0, 0, c - 222};
    WriteDac(g.screen, c, blue);
  }
  const int red[] = {36, 0, 0};
  WriteDac(g.screen, 221, red);
}

// SetUpLeg calls this after SeaPalette, so wherever both write an index the night value stands.
void NightPalette(Game& g) {
  struct Entry {
    int index, red, blue;
  };
  const Entry night[] = {{kSeaColour, 0, 25},
                         {kPeriscopeSeaColour, 0, 15},
                         {245, 7, 7},
                         {kChartButtonColour, 7, 13},
                         {kAttackButtonColour, 7, 16}};
  for (const Entry& e : night) {
    const int rgb[] = {e.red, 0, e.blue};
    WriteDac(g.screen, e.index, rgb);
  }
}

}  // namespace

void PlayBriefing(Game& g) {
  PlaySong(g, kPlaySong, "IRAQ");
  ShowBriefing(g);
  PlaySong(g, kStopSong, "");
  ClearScreen(g.screen);
}

// The traps go off first so that neither key handler cuts into the briefing.
ProgramState BeginQuest(Game& g) {
  SetKeyTrap(g, kInvulnerabilityTrap, EventState::Off);
  SetKeyTrap(g, kEndQuestTrap, EventState::Off);
  ClearToFreshPalette(g);
  PlayBriefing(g);
  DrawGameScreen(g);
  WaitKey(g);
  ClearScreen(g.screen);
  ShowMouse(g);
  return ProgramState::LegSetUp;
}

ProgramState ContinueQuest(Game& g) {
  LoadQuest(g);
  ClearToFreshPalette(g);
  return ProgramState::LegSetUp;
}

ProgramState SetUpLeg(Game& g) {
  SeaPalette(g);
  PlaySong(g, kPlaySong, "SEASONG");
  const VoyageEnd end = SeaVoyage(g);
  PlaySong(g, kStopSong, "");
  if (end == VoyageEnd::Objective) return ProgramState::FinalScore;
  SetTextColor(g.screen, 31);
  g.state.panelChoice = kChoiceNone;
  // The reset drops the colours written at the start of the leg, which is why SeaPalette runs a
  // second time below; moved above this line, that call would be lost.
  ResetScreen(g);
  PlaySong(g, kPlaySong, "SUBSONG");
  SetUpFleet(g);
  ShowMouse(g);
  SeaPalette(g);
  if (g.state.timeOfDay == kNight) NightPalette(g);
  for (int i = kFirstRampColour; i <= kLastRampColour; ++i) {
    FadeColor(g, static_cast<float>(i), static_cast<float>(i), 0);
  }
  DrawGameScreen(g);
  ShowMouse(g);
  // The timer comes last, so no tick runs before the fleet is set up and the screen drawn.
  BindTimer(g, 1, SimulationTick);
  SetTimer(g, EventState::On);
  return ProgramState::AtSea;
}

ProgramState GameOver(Game& g) {
  DrawPicture(g, kGameOverPicture);
  for (int i = 0; i < 90; ++i) {
    // With Next() at 0.6, c is Int(2.4) + 1 = 3 and the colour 2 * 3 + 21 = 27. Separate
    // statements fix the order of the three draws; as arguments of one call their order would be
    // unspecified, and a seed could give other circles.
    double c = Int(g.rng.Next() * 4) + 1;
    double x = Int(g.rng.Next() * 319) + 1;
    double y = Int(g.rng.Next() * 199) + 1;
    DrawCircle(g.screen, x, y, c, static_cast<int>(2 * c + 21));
  }
  WaitKey(g);
  ResetScreen(g);
  SetTimer(g, EventState::Off);
  g.state.subDamage = 0;
  g.state.voyageEnd = kLegRunning;
  PlaySong(g, kStopSong, "");
  return ProgramState::TitleMenu;
}

void ReachObjective(Game& g) {
  PlaySong(g, kPlaySong, "IRAQ");
  ShowFinalScore(g);
  PlaySong(g, kStopSong, "");
  ExitProgram(g);
}

void InvulnerabilityKey(Game& g) {
  DrawFontText(g, 10, 140, kSlantedStyle, kNormalSize, "INVULNERABILITY!", 28);
  g.state.invulnerable = kOn;
}

// The trap can break in on a screen with its own colours, so the palette is rebuilt before the
// score. ExitProgram throws, so the interrupted code does not resume.
void EndQuestKey(Game& g) {
  g.state.programState = ProgramState::FinalScore;
  ClearScreen(g.screen);
  ResetPalette(g.screen);
  FadeGreysUp(g);
  PlaySong(g, kPlaySong, "IRAQ");
  ShowFinalScore(g);
  PlaySong(g, kStopSong, "");
  ExitProgram(g);
}

// Never returns: the throw unwinds to whoever catches ProgramEnd, with Exited already stored.
// Callers put nothing after it.
void ExitProgram(Game& g) {
  SetMode(g.screen, 13);
  ClearScreen(g.screen);
  g.state.programState = ProgramState::Exited;
  throw ProgramEnd{0};
}

}  // namespace tw
