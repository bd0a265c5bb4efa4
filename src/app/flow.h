// The top-level flow: start-up, intro, title menu, quests and legs, game over and the exit.
// Each step returns the state the flow goes to next; RunGame moves between them.
#pragma once

#include <cstdint>
#include <optional>

#include "state/game_state.h"

namespace tw {

struct Game;

struct RunOptions {
  std::optional<uint32_t> seed;  // the random seed; from the time of day when not given
};

// Plays the game from start-up to the end; returns the program's exit code.
int RunGame(Game& g, const RunOptions& options);

void StartUp(Game& g, const RunOptions& options);
void CheckFiles(Game& g);
ProgramState ShowIntro(Game& g);
void ShowTitleScreen(Game& g);
ProgramState MainMenu(Game& g);
ProgramState BeginQuest(Game& g);
ProgramState ContinueQuest(Game& g);
ProgramState ShowHelp(Game& g);
// The briefing of a new quest with its music; leaves a clear screen.
void PlayBriefing(Game& g);
// The voyage, then the fleet and the game screen; the final score when the voyage reaches the
// final objective.
ProgramState SetUpLeg(Game& g);
// The final score with its music, then the exit.
[[noreturn]] void ReachObjective(Game& g);
ProgramState GameLoop(Game& g);
ProgramState GameOver(Game& g);

// The key-trap handlers.
void InvulnerabilityKey(Game& g);
void EndQuestKey(Game& g);

// Ends the program with exit code 0: mode 13, a clear screen, then unwinds to RunGame.
[[noreturn]] void ExitProgram(Game& g);

// The files the start-up check looks for, in the order it reports them: every file the game
// reads.
inline constexpr const char* kRequiredFileNames[kRequiredFileCount] = {
    "sub-all.v#q", "game.vq!",    "help.vq!",    "map.bmp",     "sub.v~q",
    "iraq.sng",    "seasong.sng", "subsong.sng", "basefont.dat"};

// Key traps of the flow.
inline constexpr int kInvulnerabilityTrap = 15;
inline constexpr int kEndQuestTrap = 16;

}  // namespace tw
