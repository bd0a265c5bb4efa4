// The main loop of a leg: follows the pointer and keys, offers the quit prompt and ends the leg.
#include <cctype>
#include <string>

#include "app/flow.h"
#include "app/text_print.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "music/songs.h"
#include "state/game.h"

namespace tw {

namespace {

std::string WaitForKey(Game& g) {
  std::string key;
  while ((key = ReadKey(g)).empty()) HostPass(g);
  return key;
}

void QuitPrompt(Game& g) {
  SetTimer(g, EventState::Held);
  MouseCursor(g, 2);
  PrintAt(g, 16, 7, "Do you wish to quit ?");
  std::string key = WaitForKey(g);
  if (std::toupper(static_cast<unsigned char>(key[0])) == 'Y') {
    PlaySong(g, 0, "");
    ExitProgram(g);
  }
  SetTimer(g, EventState::On);
  PrintAt(g, 16, 7, std::string(25, ' '));
  MouseCursor(g, 1);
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

ProgramState GameLoop(Game& g) {
  GameState& s = g.state;
  while (true) {
    ReadPointer(g);
    std::string key = ReadKey(g);
    if (key == "\x1b") QuitPrompt(g);
    if (key == "!") s.voyageEnd = 1;
    if (s.subDamage > 99) s.voyageEnd = 2;
    if (s.voyageEnd > 0) return EndLeg(g);
    if (key == "*") s.voyageEnd = 1;
    HostPass(g);
  }
}

}  // namespace tw
