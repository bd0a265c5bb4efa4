// Indexed screen to host colours: the one place where 6-bit palette entries become 8-bit RGB.
#pragma once

#include <cstdint>

#include "display/screen.h"

namespace tw {

// Writes picture.width * picture.height pixels as 0xFFRRGGBB (SDL's ARGB8888) into out.
void ConvertToRgb(const Picture& picture, uint32_t* out);

}  // namespace tw
