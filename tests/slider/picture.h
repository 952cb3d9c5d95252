// Pictures of the puzzle's screen for the tests: crops, PNG files, the reference
// pictures kept in ref/, and recognising the board's cells on a screen by those
// references, as a person would by looking.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "image.h"  // xvfb::Image: 32-bit pixels 0x00RRGGBB

namespace slidertest {

using xvfb::Image;

// A rectangle of the 640 by 480 screen: columns x..x+w-1, rows y..y+h-1.
struct Area {
  int x, y, w, h;
};

Image crop(const Image& image, Area area);

// The reference pictures: ref/NAME.png of the source tree.
std::string reference_path(const std::string& name);
std::optional<Image> reference(const std::string& name);

// Empty when the area of `screen` is the reference picture pixel for pixel, else what
// differs. With SLIDER_UPDATE_REFERENCES=1 in the environment it writes the area as
// the new reference instead (and says so, so a test cannot pass that way unnoticed).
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
