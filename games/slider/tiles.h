// The sixteen cell pictures: value 0 is the empty place, 1 to 15 the tiles, which laid
// out in the solved order show one picture of a decorated tree.
#pragma once

namespace slider {

inline constexpr int TILEPICTURES = 16;

// Draws the picture of `value` (0 to 15) over the whole 80 by 80 square whose top-left
// corner is (x, y). The drawing colour and fill style are left as its last step set them.
void drawtile(int value, int x, int y);

}  // namespace slider
