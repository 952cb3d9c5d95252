// Our own 8 by 8 glyphs, drawn in the manner of the console fonts' own (strokes two
// columns wide, the eighth column and row left blank between characters). The console
// fonts' 8 by 8 Greek letters of code page 437 show other characters (pi as three bars,
// delta as a capital sigma, sigma as a less-than sign, ...), so those are ours too.
#include "fonts/bitmap_glyphs.h"

#include <algorithm>
#include <iterator>

namespace plat {

namespace {

constexpr OwnGlyph glyphs[] = {
    {0x9E,  // peseta sign
     {0b11110000, 0b11011000, 0b11011010, 0b11110111, 0b11000010, 0b11000010, 0b11000001,
      0b00000000}},
    {0xA9,  // reversed not sign
     {0b00000000, 0b00000000, 0b00000000, 0b11111110, 0b11000000, 0b11000000, 0b00000000,
      0b00000000}},
    {0xE0,  // alpha
     {0b00000000, 0b00000000, 0b01110110, 0b11011100, 0b11001000, 0b11011100, 0b01110110,
      0b00000000}},
    {0xE2,  // capital gamma
     {0b11111110, 0b01100010, 0b01100000, 0b01100000, 0b01100000, 0b01100000, 0b11110000,
      0b00000000}},
    {0xE3,  // pi
     {0b00000000, 0b00000000, 0b11111110, 0b01101100, 0b01101100, 0b01101100, 0b01101100,
      0b00000000}},
    {0xE4,  // capital sigma
     {0b11111110, 0b11000110, 0b01100000, 0b00110000, 0b01100000, 0b11000110, 0b11111110,
      0b00000000}},
    {0xE5,  // sigma
     {0b00000000, 0b00000000, 0b01111111, 0b11011000, 0b11011000, 0b11011000, 0b01110000,
      0b00000000}},
    {0xE7,  // tau
     {0b00000000, 0b00000000, 0b01111110, 0b11011000, 0b00011000, 0b00011000, 0b00011100,
      0b00000000}},
    {0xE8,  // capital phi
     {0b11111100, 0b00110000, 0b01111000, 0b11001100, 0b11001100, 0b01111000, 0b00110000,
      0b11111100}},
    {0xE9,  // capital theta
     {0b00111000, 0b01101100, 0b11000110, 0b11111110, 0b11000110, 0b01101100, 0b00111000,
      0b00000000}},
    {0xEA,  // capital omega
     {0b00111000, 0b01101100, 0b11000110, 0b11000110, 0b01101100, 0b01101100, 0b11101110,
      0b00000000}},
    {0xEB,  // delta
     {0b00111000, 0b01100000, 0b00110000, 0b01111100, 0b11001100, 0b11001100, 0b01111000,
      0b00000000}},
    {0xEC,  // infinity
     {0b00000000, 0b00000000, 0b01101100, 0b10010010, 0b10010010, 0b01101100, 0b00000000,
      0b00000000}},
    {0xED,  // phi
     {0b00000011, 0b00000110, 0b01111110, 0b11011011, 0b11011011, 0b01111110, 0b01100000,
      0b11000000}},
    {0xEE,  // epsilon
     {0b00111100, 0b01100000, 0b11000000, 0b11111100, 0b11000000, 0b01100000, 0b00111100,
      0b00000000}},
    {0xEF,  // intersection
     {0b00000000, 0b01111000, 0b11001100, 0b11001100, 0b11001100, 0b11001100, 0b11001100,
      0b00000000}},
    {0xF0,  // identical to
     {0b00000000, 0b11111110, 0b00000000, 0b11111110, 0b00000000, 0b11111110, 0b00000000,
      0b00000000}},
};

static_assert(std::is_sorted(std::begin(glyphs), std::end(glyphs),
                             [](const OwnGlyph& a, const OwnGlyph& b) { return a.byte < b.byte; }));

}  // namespace

const OwnGlyph* own_glyph(unsigned char byte) {
  const auto it = std::lower_bound(std::begin(glyphs), std::end(glyphs), byte,
                                   [](const OwnGlyph& g, unsigned char b) { return g.byte < b; });
  return it != std::end(glyphs) && it->byte == byte ? it : nullptr;
}

}  // namespace plat
