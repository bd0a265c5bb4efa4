#include "assets/pictures.h"

namespace tw {

// The picture file's reader arrives with the pictures themselves.
void DrawPicture(Game&, float, double) {}

void ShowTitlePicture(Game&) {}

}  // namespace tw
