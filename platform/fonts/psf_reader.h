// Reading a PC screen font (PSF, versions 1 and 2) from memory: its glyph bitmaps and
// the Unicode table that says which characters each glyph draws. Every length is
// checked against the buffer before anything is read, so a malformed file is refused
// with the reason, never read past its end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace plat::psf {

// Limits of what is read: larger glyphs or more of them are refused.
inline constexpr int max_glyph_pixels = 64;  // columns and rows
inline constexpr int max_glyphs = 65536;

struct Font {
  int width = 0, height = 0;  // a glyph's columns and rows
  int glyph_count = 0;
  // Each glyph's rows, one after the other: bytes_per_row bytes a row, bit 7 of a row's
  // first byte the leftmost column.
  int bytes_per_row = 0;
  std::vector<std::uint8_t> bitmaps;
  // Code point and glyph, sorted by code point; a code point that several glyphs list
  // keeps the first. Empty when the file has no table.
  std::vector<std::pair<char32_t, int>> unicode;

  // The glyph that draws a code point, or -1 when none does.
  int glyph_of(char32_t code) const;
  bool pixel(int glyph, int x, int y) const {
    const std::uint8_t* row = bitmaps.data() + (static_cast<std::size_t>(glyph) * height + y) *
                                                   static_cast<std::size_t>(bytes_per_row);
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
};

// The font in `bytes`, or nullopt with `error` saying why it was refused (a wrong
// magic number, a header, glyph or table that runs past the end, glyphs of no size or
// too large, a table entry that is no character).
std::optional<Font> read(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace plat::psf
