#include "campaign/ports.h"

namespace tw {

const Port* PortOfSector(float column, float row) {
  if (column == 1) return &kPorts[0];
  if (column == 2) return &kPorts[1];
  if (column == 3) return &kPorts[2];
  if (column == 4 && row == 2) return &kPorts[3];
  if (column == 4 && row == 4) return &kPorts[4];
  return nullptr;
}

}  // namespace tw
