// Pictures to paletted PNG files: the headless "shot" command and the window's screenshots.
#pragma once

#include <string>

#include "display/screen.h"

namespace tw {

// Writes the picture as an 8-bit paletted PNG whose pixel values are exactly its colour
// indices; the palette is the picture's, 6-bit entries widened to 8 bits. Indices beyond the
// picture's palette (a 16-colour mode) get black entries so the file stays valid.
// Returns false, leaving no file behind, when the picture is empty or the file cannot be written.
bool WritePalettedPng(const std::string& path, const Picture& picture);

}  // namespace tw
