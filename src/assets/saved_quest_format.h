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

// The values a field may hold: those the game itself can write there. A file holding any other
// is damaged: such a value would strand the player or end the program later (a sector off the
// map, a stock of 2147483648 torpedoes).
struct SavedQuestRange {
  float least;
  float most;
  bool whole;  // only whole numbers
};

// Money comes only from the earnings, each payment below 2^28 dollars (at most kSunkListLimit
// ships, none paying 20000); a single-precision sum stops growing once its step is more than
// twice what is added, so cash stops at 2^52 at the latest and the score (a payment / 18) far
// below. 1E+16 lies beyond both and is written exactly as it is read.
inline constexpr float kSavedQuestMoneyLimit = 1e16f;
static_assert(kSunkListLimit * 20000 < (size_t{1} << 28));
static_assert(kSavedQuestMoneyLimit > 4503599627370496.0f);  // 2^52

// A stock grows one unit a purchase, and a single-precision count stops growing at 2^24; the
// file writes that with seven digits, as 1.677722E+07, the most a stock may be.
inline constexpr float kSavedQuestStockLimit = 16777220.0f;

// The largest sunkCount a saved quest may give (the most the sunk list ever holds).
inline constexpr float kSavedQuestSunkLimit = static_cast<float>(kSunkListLimit);

inline constexpr SavedQuestRange kSavedQuestMoney = {0, kSavedQuestMoneyLimit, false};
inline constexpr SavedQuestRange kSavedQuestStock = {0, kSavedQuestStockLimit, true};

struct SavedQuestField {
  std::string_view name;
  float GameState::*member;
  SavedQuestRange range;
};

inline constexpr std::array<SavedQuestField, 8> kSavedQuestLine1 = {{
    {"cash", &GameState::cash, kSavedQuestMoney},
    {"score", &GameState::score, kSavedQuestMoney},
    {"warheads", &GameState::warheads, kSavedQuestStock},
    {"torpedoes", &GameState::torpedoes, kSavedQuestStock},
    {"homingDevices", &GameState::homingDevices, kSavedQuestStock},
    {"mines", &GameState::mines, kSavedQuestStock},
    {"missiles", &GameState::missiles, kSavedQuestStock},
    {"subDamage", &GameState::subDamage, {0, 100, false}},
}};

// The marker stands on the 320 x 200 screen of the magnified sector.
inline constexpr std::array<SavedQuestField, 5> kSavedQuestLine2 = {{
    {"mapRow", &GameState::mapRow, {1, kMapRows, true}},
    {"mapCol", &GameState::mapCol, {1, kMapColumns, true}},
    {"markerX", &GameState::markerX, {0, 319, true}},
    {"markerY", &GameState::markerY, {0, 199, true}},
    {"sunkCount", &GameState::sunkCount, {0, kSavedQuestSunkLimit, true}},
}};

inline constexpr size_t kSavedQuestFixedCount = kSavedQuestLine1.size() + kSavedQuestLine2.size();

// Field i of the 13, line 1's first.
constexpr const SavedQuestField& SavedQuestFixedField(size_t i) {
  return i < kSavedQuestLine1.size() ? kSavedQuestLine1[i]
                                     : kSavedQuestLine2[i - kSavedQuestLine1.size()];
}

// Whether the value lies in the range (a NaN never does).
bool IsWithin(float value, const SavedQuestRange& range);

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
// one of the 13 lies outside its field's range. Whatever follows the last number is not read.
std::optional<SavedQuest> DecodeSavedQuest(std::span<const uint8_t> bytes);

// One number as the reader takes it (exposed for the tests of its forms).
std::optional<float> ParseSavedQuestNumber(std::string_view text);

}  // namespace tw
