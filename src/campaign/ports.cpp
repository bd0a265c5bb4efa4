#include "campaign/ports.h"

#include <cmath>
#include <cstddef>

namespace tw {

namespace {

constexpr float kRepairDollarsPerPercent = 122.433f;

}  // namespace

const Port* PortOfSector(float column, float row) {
  if (column == 1) return &kPorts[0];
  if (column == 2) return &kPorts[1];
  if (column == 3) return &kPorts[2];
  if (column == 4 && row == 2) return &kPorts[3];
  if (column == 4 && row == 4) return &kPorts[4];
  return nullptr;
}

float EarningsOf(float shipType) {
  for (size_t type = 1; type < kEarnings.size(); ++type) {
    if (shipType == static_cast<float>(type)) return kEarnings[type];
  }
  return 0;
}

float RepairCost(float subDamage) {
  // The product of two singles is exact in double, so it is truncated before any rounding
  // (50 percent: 6121.6499..., and 37.5 percent: 4591.2374...).
  const double product =
      static_cast<double>(subDamage) * static_cast<double>(kRepairDollarsPerPercent);
  return static_cast<float>(std::trunc(product));
}

}  // namespace tw
