// The five ports of the world map, found by the sector they lie in, with their weapon prices.
#pragma once

#include <array>
#include <string_view>

namespace tw {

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

}  // namespace tw
