// The saved quest "game.vq!": which variables it holds, in which order, and its text layout,
// encoded for SaveQuest and decoded for LoadQuest (and for the delivered file's check).
//
// Line 1: cash, score, warheads, torpedoes, homingDevices, mines, missiles, subDamage.
// Line 2: mapRow, mapCol, markerX, markerY, sunkCount (the row before the column).
// Lines 3 on: sunkList(1) .. sunkList(sunkCount), one a line.
// Lines 1 and 2 write every number as NumberText followed by one blank; the list lines hold the
// number alone. Every line ends in CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"

namespace tw {

inline constexpr char kSavedQuestFileName[] = "game.vq!";

struct SavedQuestField {
  std::string_view name;
  float GameState::*member;
};

inline constexpr std::array<SavedQuestField, 8> kSavedQuestLine1 = {{
    {"cash", &GameState::cash},
    {"score", &GameState::score},
    {"warheads", &GameState::warheads},
    {"torpedoes", &GameState::torpedoes},
    {"homingDevices", &GameState::homingDevices},
    {"mines", &GameState::mines},
    {"missiles", &GameState::missiles},
    {"subDamage", &GameState::subDamage},
}};

inline constexpr std::array<SavedQuestField, 5> kSavedQuestLine2 = {{
    {"mapRow", &GameState::mapRow},
    {"mapCol", &GameState::mapCol},
    {"markerX", &GameState::markerX},
    {"markerY", &GameState::markerY},
    {"sunkCount", &GameState::sunkCount},
}};

inline constexpr size_t kSavedQuestFixedCount = kSavedQuestLine1.size() + kSavedQuestLine2.size();

// The largest sunkCount a saved quest may give (the most the sunk list ever holds).
inline constexpr float kSavedQuestSunkLimit = static_cast<float>(kSunkListLimit);

// The most a saved quest may hold: far more than the longest list written with generous
// spacing by hand; a larger file is damaged.
inline constexpr size_t kSavedQuestMaxBytes = size_t{1} << 20;

// What the file holds: the 13 numbers of lines 1 and 2 in the order of the two tables, and the
// sunkCount ship types of the list.
struct SavedQuest {
  std::array<float, kSavedQuestFixedCount> fixed{};
  std::vector<float> sunkList;  // sunkList(1) first
};

// The quest the state holds. The list holds sunkCount entries (sunkCount as a whole number;
// entries the list lacks are written as 0).
SavedQuest SavedQuestOf(const GameState& state);

// Writes the quest into the state: the 13 variables, then sunkList(1) onwards; the list grows
// when the quest holds more than 30 ships. Nothing else changes.
void ApplySavedQuest(const SavedQuest& quest, GameState& state);

// The file's bytes.
std::vector<uint8_t> EncodeSavedQuest(const SavedQuest& quest);

// Reads numbers one after another, whatever the line structure: blanks, commas, tabs and line
// ends separate them (runs of them count as one), and each number is any decimal form (sign,
// leading ".", exponent with E or D). nullopt when the file is damaged: it ends before the last
// number, something that is not a finite single-precision number stands where one belongs, or
// sunkCount is negative, not whole or above kSavedQuestSunkLimit. Whatever follows the last
// number is not read.
std::optional<SavedQuest> DecodeSavedQuest(std::span<const uint8_t> bytes);

// One number as the reader takes it (exposed for the tests of its forms).
std::optional<float> ParseSavedQuestNumber(std::string_view text);

}  // namespace tw
