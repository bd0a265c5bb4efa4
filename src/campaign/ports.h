// The five ports of the world map, found by the sector they lie in, with their weapon prices;
// the port call with its screens, and the money the game pays and charges there.
#pragma once

#include <array>
#include <string_view>

namespace tw {

struct Game;

struct Port {
  std::string_view name;
  float prices[4];  // portPrice1..portPrice4
};

inline constexpr std::array<Port, 5> kPorts = {{
    {"Haiti", {3275, 2650, 1960, 10025}},
    {"Verde", {4400, 825, 2753, 7630}},
    {"Good Hope", {5685, 3125, 990, 12375}},
    {"Swahelia", {3275, 2650, 1960, 10025}},
    {"Abarkazan", {1107, 1930, 2425, 21105}},
}};

// The port of sector (mapCol, mapRow): columns 1 to 3 have one each whatever the row, column 4
// has one in rows 2 and 4; nullptr for the other sectors.
const Port* PortOfSector(float column, float row);

// Dollars paid for each sunk ship, by ship type 1..4 (Destroyer, Aircraft Carrier, Heavy
// Cruiser, Tanker); the port's earnings screen lists the same figures.
inline constexpr std::array<float, 5> kEarnings = {0, 10430, 19530, 14330, 7205};

// kEarnings of a ship type 1..4; 0 for anything else.
float EarningsOf(float shipType);

// FIX(damage x 122.433), the constant in single precision and the product truncated as it is.
float RepairCost(float subDamage);

// The port call: the ledger and its five options, until "Leave Port" is chosen.
void VisitPort(Game& g);

// The port's screens, used by VisitPort.
void DrawPortScreen(Game& g);
void DrawPortOptions(Game& g);
void RepairSub(Game& g);
void ReceiveEarnings(Game& g);
void DrawPurchaseScreen(Game& g);
// The purchase screen and its loop, one weapon a click, until Escape.
void PurchaseWeapons(Game& g);

}  // namespace tw
