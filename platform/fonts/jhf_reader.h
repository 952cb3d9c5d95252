// Reading a Hershey font in its JHF text form from memory. Each glyph is a record: a
// 5-character number (digits, padded with spaces), a 3-character count of coordinate
// pairs (the same), then that many pairs of characters, each character's code less that
// of 'R' being a coordinate. The first pair is the glyph's left and right bounds (its
// advance is their difference); the others are the vertices of its strokes, x to the
// right and y down, and the pair " R" lifts the pen between strokes. A record's pairs
// may go on over the next lines (line ends between them are passed over); a record
// ends with its line. Blank lines are passed over.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace plat::jhf {

struct Glyph {
  int left = 0, right = 0;
  int first_stroke = 0, stroke_count = 0;  // into Font::strokes
};
struct Stroke {
  int first_point = 0, point_count = 0;  // into Font::points (at least one)
};
struct Font {
  std::vector<Glyph> glyphs;  // in the order of the file
  std::vector<Stroke> strokes;
  std::vector<Point> points;
};

// The font in `text`, or nullopt with `error` naming the record and what is wrong with
// it (a number or count that is not digits, a count of 0, pairs that end before the
// count does or go on past it, a character outside ' ' to '~').
std::optional<Font> read(std::string_view text, std::string& error);

}  // namespace plat::jhf
