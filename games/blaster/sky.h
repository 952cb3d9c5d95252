// The night sky behind the game: a crescent moon and 32 stars.
#pragma once

namespace blaster {

// Draws the moon and the stars; it keeps no state, so drawing it again restores
// whatever an erasing shape wiped.
void drawsky();

}  // namespace blaster
