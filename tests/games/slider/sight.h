// What a person sees of the puzzle on its 640 by 480 screen: where the reference
// pictures of ref/ lie, whether an area shows its reference, and the board's cells
// recognised by those references, as a person would by looking.
#pragma once

#include <array>
#include <string>

#include "image.h"  // support::Image: 32-bit pixels 0x00RRGGBB; support::Area, crop

namespace slidertest {

using support::Area;
using support::crop;
using support::Image;

// Empty when the area of `screen` is the reference picture ref/NAME.png pixel for
// pixel, else what differs (see support::References, also for rewriting references).
std::string against_reference(const Image& screen, Area area, const std::string& name);

// Where the references lie on the screen.
namespace areas {
inline constexpr Area title{60, 0, 520, 480};           // all but the blinking corners
inline constexpr Area scrambletext{0, 0, 220, 160};     // the invitation, left of the board
inline constexpr Area besideboard{0, 0, 220, 480};      // instructions and miniature
inline constexpr Area board{220, 80, 321, 321};         // the playing cells with their frames
inline constexpr Area done{200, 320, 260, 80};          // "DONE!" over the solved bottom row
inline constexpr Area completeabove{0, 0, 640, 195};    // level-complete screen above ...
inline constexpr Area completebelow{0, 240, 640, 240};  // ... and below its move-count line
inline constexpr Area goodbye{0, 0, 640, 480};
}  // namespace areas

// The 81 by 81 square of playing cell (column, row), its frame included.
Area cellarea(int column, int row);
std::string tilereference(int value);  // "tile00" .. "tile15"

// The values that the screen shows in the playing cells, [column - 1][row - 1]; -1 for
// a cell that shows none of the sixteen pictures. The instruction text of the play
// screen reaches over the board's left column; a cell that the game has not drawn
// again since then shows its picture with that text over it: inside the text's boxes
// exactly the reference "instructions-over-board", and at the glyphs' soft edges past
// a box (blended with whatever lies beneath) anything.
using Cells = std::array<std::array<int, 4>, 4>;
Cells recognise(const Image& screen);

// True when every cell was recognised and each of the sixteen values occurs once.
bool complete(const Cells& cells);

// True when the cells show the whole picture: every value at home.
bool solved(const Cells& cells);

std::string describe(const Cells& cells);

}  // namespace slidertest
