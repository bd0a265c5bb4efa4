// The port's screens: the ledger with its options, the repair and the earnings.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "assets/font.h"
#include "base/number_text.h"
#include "campaign/ports.h"
#include "game/game.h"
#include "game/text_print.h"
#include "input/events.h"
#include "input/keyboard.h"

namespace tw {

namespace {

// Indexed by portOption, so the order must match the option constants that VisitPort compares
// with.
constexpr std::array<std::string_view, 5> kPortOptions = {
    "Leave Port", "Repair Sub", "Save Quest", "Recieve Earnings", "Purchase Weapons",
};

// Empty when the submarine's sector has no port.
std::string_view PortName(const GameState& s) {
  const Port* port = PortOfSector(s.mapCol, s.mapRow);
  return port ? port->name : std::string_view();
}

// Appended rather than "$" + NumberText(...): GCC 12's optimiser warns falsely (-Wrestrict) on
// a one-character literal put before a temporary string.
std::string Dollars(float amount) {
  std::string text = "$";
  text += NumberText(amount);
  return text;
}

// Whole dollars with a comma between each three digits, as the earnings list writes them.
std::string GroupedDollars(float amount) {
  const std::string digits = std::to_string(static_cast<long>(amount));
  std::string text = "$";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// The earnings list, cheapest first, each ship type in the list's own words.
struct EarningsLine {
  size_t shipType;
  std::string_view ships;
};
constexpr std::array<EarningsLine, 4> kEarningsLines = {{
    {4, "tanker"},
    {1, "Destroyer"},
    {3, "Heavy Cruiser"},
    {2, "Aircaft Carrier"},
}};

// A text at the cursor, then the cursor at the start of the next row.
void PrintLine(Game& g, std::string_view text) {
  PrintText(g.screen, text, true);
}

}  // namespace

void DrawPortScreen(Game& g) {
  NoDelivery guard(g);
  const GameState& s = g.state;
  ClearScreen(g.screen);
  const std::string title = "Port " + std::string(PortName(s));
  for (int16_t i = 0; i < 3; ++i) {
    DrawFontText(g, 120, static_cast<int16_t>(10 + i), kSlantedStyle, kNormalSize, title,
                 static_cast<int16_t>(65 + i));
  }
  DrawFontText(g, 110, 17, kSlantedStyle, kNormalSize, "______________", 42);
  DrawFontText(g, 116, 22, kSlantedStyle, kNormalSize, "____________", 41);
  DrawFontText(g, 127, 27, kSlantedStyle, kNormalSize, "__________", 40);
  DrawFontText(g, 20, 50, kSlantedStyle, kNormalSize, "Cash - " + NumberText(s.cash), 23);
  DrawFontText(g, 20, 65, kSlantedStyle, kNormalSize, NumberText(s.subDamage) + " percent damage",
               25);
  DrawFontText(g, 20, 80, kSlantedStyle, kNormalSize, "Ships sunk - " + NumberText(s.sunkCount),
               27);
  DrawFontText(g, 20, 95, kSlantedStyle, kNormalSize, "Score - " + NumberText(s.score), 29);
  DrawFontText(g, 128, 120, kSlantedStyle, kNormalSize, "Port Options", 48);
}

void DrawPortOptions(Game& g) {
  NoDelivery guard(g);
  SetTextColor(g.screen, 65);
  for (size_t i = 0; i < kPortOptions.size(); ++i) {
    PrintAt(g, static_cast<float>(18 + i), 12, kPortOptions[i]);
  }
  const auto chosen = static_cast<size_t>(g.state.portOption);
  if (chosen >= kPortOptions.size()) return;  // portOption only ever holds 0..4
  SetTextColor(g.screen, 15);
  PrintAt(g, static_cast<float>(18 + chosen), 12, kPortOptions[chosen]);
}

// The repair and the earnings run to their end: a key trap pressed meanwhile (the end-quest key)
// waits until the money has changed hands.
void RepairSub(Game& g) {
  NoDelivery guard(g);
  GameState& s = g.state;
  const float cost = RepairCost(s.subDamage);
  ClearScreen(g.screen);
  SetTextColor(g.screen, 65);
  PrintAt(g, 4, 3, "Repairing sub costs " + Dollars(cost));
  SetTextColor(g.screen, 15);
  if (cost > s.cash) {
    PrintAt(g, 7, 2, "Not enough money");
    Delay(g, 1);
    return;
  }
  PrintAt(g, 7, 2, "Now repairing sub...");
  Delay(g, 2);
  PrintAt(g, 16, 10, "Sub repaired to 100%");
  s.cash -= cost;
  s.subDamage = 0;
  WaitKey(g);
}

void ReceiveEarnings(Game& g) {
  NoDelivery guard(g);
  GameState& s = g.state;
  ClearScreen(g.screen);
  SetTextColor(g.screen, 65);
  float row = 4;
  for (const EarningsLine& line : kEarningsLines) {
    PrintAt(g, row++, 3,
            GroupedDollars(kEarnings[line.shipType]) + " for every " + std::string(line.ships));
  }
  PrintAt(g, 10, 4, "Ships Sunk:");
  PrintLine(g, "");
  SetTextColor(g.screen, 15);
  float total = 0;
  for (size_t i = 1; static_cast<float>(i) <= s.sunkCount && i < s.sunkList.size(); ++i) {
    total += EarningsOf(s.sunkList[i]);
    PrintLine(g, "    one " + std::string(ShipTypeOf(s.sunkList[i]).name));
    Delay(g, 1);
  }
  PrintLine(g, "");
  PrintLine(g, "Your sinkage amounts to " + Dollars(total));
  s.sunkCount = 0;
  s.score += std::trunc(total / 18);
  s.cash += total;
  WaitKey(g);
}

}  // namespace tw
