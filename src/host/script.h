// The headless host's script: a list of timed input commands and picture dumps, parsed whole
// before the run starts so that a mistake anywhere stops the run before the game begins.
//
// One command a line; blank lines are ignored; '#' at the start of a line or after a blank
// starts a comment (so "key Shift+3" types a '#'). Commands:
//   wait S            let S seconds of clock time pass (decimals allowed, rounded to the ms)
//   key K             one key: a character or a name, with Alt+ / Ctrl+ / Shift+ prefixes
//   type TEXT         the characters of TEXT, one key each (leading and trailing blanks dropped)
//   move X Y          pointer to pixel (X, Y) of the 320x200 screen; X may end in .5
//   press [right]     a button goes down; "press left" is the same as "press"
//   release [right]   a button comes up
//   click X Y         move, press, wait 0.1 s, release
//   shot FILE         the picture as a paletted PNG of its colour indices
//   text FILE         the text grid, one line a row, trailing blanks dropped
//   state FILE        the game state as JSON
//   seed N            the random seed of the run (before any other command; --seed overrides)
//   keycode C S [F]   one key as the PC reports it: character code C, scan code S and the
//                     shift state F (4 Ctrl, 8 Alt), for presses no key name gives
//
// A script recorded from a session (--record) holds the seed, then waits and input only.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace tw {

enum class ScriptAction {
  Wait,
  Key,
  Move,
  Press,
  Release,
  PressRight,
  ReleaseRight,
  Shot,
  Text,
  State,
  Seed
};

// Compound commands (type, click) are stored as the simple ones they stand for.
struct ScriptCommand {
  ScriptAction action = ScriptAction::Wait;
  int line = 0;         // where the script says it, for messages
  uint64_t millis = 0;  // Wait
  KeyPress key;         // Key
  int x = 0;            // Move, in driver units: 0..639
  int y = 0;            // Move: 0..199
  std::string path;     // Shot, Text, State
  uint32_t seed = 0;    // Seed
};

// A script that cannot run. what() is "SCRIPT:LINE: message" ("SCRIPT: message" when the
// fault is not on one line), ready for stderr; the program exits with code 2.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& script, int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

// "SCRIPT:LINE: message", or "SCRIPT: message" for line 0.
std::string ScriptMessage(const std::string& script, int line, const std::string& message);

// Parses script text; `scriptName` only labels the errors. Throws ScriptError.
std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& scriptName);

// Reads and parses a script file. Throws ScriptError when it cannot be read or is bad.
std::vector<ScriptCommand> LoadScript(const std::string& path);

// The seed the script names, if it names one.
std::optional<uint32_t> ScriptSeed(const std::vector<ScriptCommand>& commands);

// The script line that gives this key press ("key Escape", or "keycode 55 71 0").
std::string KeyCommandText(const KeyPress& key);

}  // namespace tw
