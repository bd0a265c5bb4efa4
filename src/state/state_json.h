// The game state as a JSON object, for the headless script's `state` command and for tests.
#pragma once

#include <string>
#include <string_view>

#include "state/game_state.h"

namespace tw {

// One member per field of kStateFields, under its own name and in its order: numbers as JSON
// numbers, tables as arrays from index 0 (sunkList whole, however long), requiredFiles as
// {"name", "missing", "damaged"} objects from index 1, programState as its name. The buffers
// (messageSave, markerSave, fadeLevel, fontGlyphs) are left out: they are screen bytes and
// palette levels, not game variables.
std::string StateJson(const GameState& state);

// A whole value without a decimal point (20000, -1), any other with the fewest digits that
// read back as the same float (0.5, 0.1); -0 as 0; not a number or infinite as null.
std::string JsonNumber(float value);

// The text in double quotes with quotes, backslashes and control characters escaped; bytes
// above 127 are taken as Latin-1 and written as \u00XX, so the result is always plain ASCII.
std::string JsonQuoted(std::string_view text);

}  // namespace tw
