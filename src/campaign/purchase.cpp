// The purchase screen of a port: the weapon drawings with their prices and stocks, the cash
// box, and the loop that buys one weapon a click.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "assets/picture_slots.h"
#include "assets/pictures.h"
#include "base/number_text.h"
#include "campaign/ports.h"
#include "combat/arsenal.h"
#include "combat/buttons.h"
#include "combat/port_purchase.h"
#include "game/game.h"
#include "game/text_print.h"
#include "input/events.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/press.h"

namespace tw {

namespace {

// A text of the grid: a fixed word, or a number of the state when `number` is set.
struct Label {
  int row, column;
  std::string_view text;
  float GameState::*number;
};

// Each price stands under the weapon it buys, the same price the click charges: the mines
// portPrice2, the homing devices portPrice3.
constexpr std::array<Label, 4> kPrices = {{
    {7, 11, "", &GameState::portPrice1},
    {16, 11, "", &GameState::portPrice2},
    {23, 29, "", &GameState::portPrice3},
    {12, 29, "", &GameState::portPrice4},
}};

constexpr std::array<Label, 8> kNames = {{
    {3, 10, "nuclear", nullptr},
    {4, 10, "warheads", nullptr},
    {12, 10, "nuclear", nullptr},
    {13, 11, "mines", nullptr},
    {7, 29, "atomic", nullptr},
    {8, 29, "missles", nullptr},
    {19, 29, "homing", nullptr},
    {20, 29, "device", nullptr},
}};

constexpr std::array<Label, 4> kStocks = {{
    {5, 12, "", &GameState::warheads},
    {14, 12, "", &GameState::mines},
    {9, 31, "", &GameState::missiles},
    {21, 30, "", &GameState::homingDevices},
}};

constexpr int kPriceColour = 31;
constexpr int kTextColour = 66;

void SetPortPrices(GameState& s) {
  const Port* port = PortOfSector(s.mapCol, s.mapRow);
  if (!port) return;  // a sector without a port keeps the last prices
  s.portPrice1 = port->prices[0];
  s.portPrice2 = port->prices[1];
  s.portPrice3 = port->prices[2];
  s.portPrice4 = port->prices[3];
}

template <size_t N>
void PrintLabels(Game& g, const std::array<Label, N>& labels, std::string_view prefix = "") {
  for (const Label& l : labels) {
    const std::string text =
        l.number ? std::string(prefix) + NumberText(g.state.*l.number) : std::string(l.text);
    PrintAt(g, static_cast<float>(l.row), static_cast<float>(l.column), text);
  }
}

void DrawStocks(Game& g) {
  SetTextColor(g.screen, kTextColour);
  PrintLabels(g, kStocks);
}

void DrawCashBox(Game& g) {
  FillBox(g.screen, 1, 141, 149, 198, 0);
  SetTextColor(g.screen, kPriceColour);
  PrintAt(g, 22, 1, " Cash  $" + NumberText(g.state.cash));
  DrawBox(g.screen, -1, 140, 150, 200, kPriceColour);
}

void OfferPurchases(Game& g) {
  for (const Offer& o : kPurchaseOffers) {
    g.state.weaponPrice = g.state.*o.price;
    HandleButton(g, o.box);
  }
  HideMouse(g);
  DrawStocks(g);
  DrawCashBox(g);
  ShowMouse(g);
}

}  // namespace

void DrawPurchaseScreen(Game& g) {
  NoDelivery guard(g);
  SetPortPrices(g.state);
  FillBox(g.screen, 0, 0, 319, 199, 0);
  DrawPicture(g, kPurchasePicture);
  DrawMineEmblem(g);
  SetTextColor(g.screen, kPriceColour);
  PrintLabels(g, kPrices, "$");
  SetTextColor(g.screen, kTextColour);
  PrintLabels(g, kNames);
  DrawStocks(g);
  DrawCashBox(g);
}

void PurchaseWeapons(Game& g) {
  DrawPurchaseScreen(g);
  ShowMouse(g);
  PressWatch press = WatchPresses(g);  // a button already held when the screen opens buys nothing
  while (true) {
    const bool newPress = PressPass(g, press);
    const std::optional<Key> key = ReadKey(g);
    if (newPress) OfferPurchases(g);
    if (key == kEscapeKey) break;
  }
  HideMouse(g);
}

}  // namespace tw
