// The pictures of the game that are not cells: the animated title screen, the small
// copy of the solved picture beside the board, and the hatched frame of the end
// screens. They only draw; none reads input.
#pragma once

namespace slider {

// The title screen, drawn stroke by stroke with pauses over the freshly opened window,
// ending with 11 passes of blinking corners. Returns when it is done; it neither
// clears the screen nor waits for a key.
void drawtitle();

// The framed miniature of the solved picture at x 20 to 180, y 300 to 440.
void drawminiature();

// Four hatched bars along the window's edges.
void drawborder();

}  // namespace slider
