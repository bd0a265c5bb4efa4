// The headless script reader: any text parses into commands within their limits or stops with
// the script's own error, never with anything else.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tw;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptCommand> commands;
  try {
    commands = ParseScript(text, "fuzz.script");
  } catch (const ScriptError& e) {
    fuzz::Require(e.line() >= 1 && static_cast<size_t>(e.line()) <= size,
                  "an error names a line of the script");
    return 0;
  }
  int line = 0;
  for (const ScriptCommand& c : commands) {
    fuzz::Require(c.line >= line && c.line >= 1, "commands keep the script's order");
    line = c.line;
    fuzz::Require(
        c.action != ScriptAction::Move || (c.x >= 0 && c.x <= 639 && c.y >= 0 && c.y <= 199),
        "a pointer move stays on the screen");
    fuzz::Require(c.action != ScriptAction::Wait || c.millis <= 1000000000u,
                  "a wait lasts at most a million seconds");
  }
  return 0;
}
