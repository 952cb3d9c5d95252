// The files of the bitmap and stroke fonts: found in the faces folder (face_match.h),
// read and checked once per process, and kept to its end. A file that is missing or
// malformed is said once on stderr, in one line; fonts made from it draw nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fonts/jhf_reader.h"
#include "platform/fonts.h"

namespace plat {

// A bitmap font's glyph for each of the 256 bytes, through code page 437: the file's
// glyph of the byte's character, or one of our own (bitmap_glyphs.h) for the
// characters the 8 by 8 console fonts lack or draw wrongly, or a blank.
struct BitmapFace {
  MatchedFace matched;
  int width = 0, height = 0;  // a glyph's columns and rows
  int ascent = 0;             // the rows above the baseline (those of 'H' and above)
  int bytes_per_row = 0;
  std::vector<std::uint8_t> rows;  // 256 glyphs of `height` rows, bit 7 the leftmost column

  bool pixel(unsigned char byte, int x, int y) const {
    const std::uint8_t* row =
        rows.data() + (static_cast<std::size_t>(byte) * height + y) * bytes_per_row;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
};

// A stroke font's glyphs (those of bytes 32 to 126 are glyphs 0 to 94 of the file) and
// its measures in font units, y down: the top of the capitals and the baseline (those
// of 'H'), and the bottom of the descenders (the lowest of g, j, p, q and y).
struct StrokeFace {
  MatchedFace matched;
  jhf::Font font;
  int cap = 0, baseline = 0, bottom = 0;

  static constexpr unsigned first_byte = 32, last_byte = 126;
  const jhf::Glyph* glyph(unsigned char byte) const {
    if (byte < first_byte || byte > last_byte || byte - first_byte >= font.glyphs.size())
      return nullptr;
    return &font.glyphs[byte - first_byte];
  }
};

// The face of a file of the faces folder, read at first use; nullptr when the file is
// missing or malformed.
const BitmapFace* bitmap_face(const std::string& file);
const StrokeFace* stroke_face(const std::string& file);

}  // namespace plat
