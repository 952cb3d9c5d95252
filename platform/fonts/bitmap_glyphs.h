// Our own 8 by 8 glyphs of code page 437: the characters that no 8 by 8 console font
// of the system holds (the peseta sign, the reversed not sign, infinity, intersection,
// identical to), and the Greek letters that the console fonts draw as other characters.
// They stand in for the file's glyphs in every 8 by 8 bitmap font.
#pragma once

#include <cstdint>

namespace plat {

struct OwnGlyph {
  unsigned char byte;    // of code page 437
  std::uint8_t rows[8];  // top row first, bit 7 the leftmost column
};

// The table, in byte order; nullptr for a byte that has no glyph of ours.
const OwnGlyph* own_glyph(unsigned char byte);

}  // namespace plat
