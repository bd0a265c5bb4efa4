// The state machine over the program states.
#include "app/flow.h"

#include "game/game.h"
#include "input/events.h"

namespace tw {

namespace {

// Every state has its case, with no default, so that the compiler names a state added and
// forgotten here.
ProgramState Step(Game& g, ProgramState state) {
  switch (state) {
    case ProgramState::Intro:
      return ShowIntro(g);
    case ProgramState::TitleMenu:
      ShowTitleScreen(g);
      return MainMenu(g);
    case ProgramState::Help:
      return ShowHelp(g);
    case ProgramState::Briefing:
      return BeginQuest(g);
    case ProgramState::LegSetUp:
      return SetUpLeg(g);
    case ProgramState::AtSea:
      return GameLoop(g);
    case ProgramState::GameOver:
      return GameOver(g);
    case ProgramState::FinalScore:
      ReachObjective(g);
    case ProgramState::Starting:  // not a step: RunGame starts up before the first one
    case ProgramState::Exited:
      ExitProgram(g);
  }
  ExitProgram(g);  // a value outside the enum
}

}  // namespace

int RunGame(Game& g, const RunOptions& options) {
  try {
    StartUp(g, options);
    ProgramState next = ProgramState::Intro;
    while (true) {
      g.state.programState = next;
      next = Step(g, next);
      DeliverEvents(g);  // between the steps of the flow
    }
  } catch (const ProgramEnd& end) {
    g.state.programState = ProgramState::Exited;
    return end.exitCode;
  }
}

}  // namespace tw
