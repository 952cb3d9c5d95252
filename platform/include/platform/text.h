// Text output through a device context: single-byte strings in the selected font, and
// the measures of that font and of a string's box.
//
// These stand in for the drawing interface's calls of the same meaning:
//   text_out          TextOutA
//   get_text_extent   GetTextExtentPoint32A
//   get_text_metrics  GetTextMetricsA
#pragma once

#include "platform/types.h"

namespace plat {

// Draws `length` bytes (code page 1252; 437 in a bitmap font) in the context's font with
// the reference point at (x, y). The string's box, its advance width by the font's
// ascent plus descent, is placed by the context's text alignment (left, centre or right
// of x; top, baseline or bottom of y) and turned with the font's escapement about
// (x, y). The box is filled with the background colour (unless the context's background
// mode is transparent), then each glyph is blended from what lies beneath toward the
// text colour by its coverage; a stroke font's glyphs are their strokes, lines one pixel
// wide in the text colour. A context without a usable font draws nothing.
// Fails for a null context, a negative length, or null bytes with a length; and with
// out_of_memory, drawing nothing, when a glyph of the string that the font's table
// lacks finds no memory.
bool text_out(Dc* dc, int x, int y, const char* bytes, int length);

// The size of a string's box in the context's font: its advance width (the sum of the
// glyphs' advances, limited to the int range) by the font's ascent plus descent. This
// is exactly the box text_out fills, measured along and across the baseline whatever
// the escapement. A context without a usable font measures 0 by 0. Fails for a null
// context, a negative length, null bytes with a length, or a null size; with
// out_of_memory as text_out.
struct TextSize {
  int width = 0, height = 0;
};
bool get_text_extent(Dc* dc, const char* bytes, int length, TextSize* size);

// The context's font measured across the baseline: the cell above it (ascent), below
// it (descent) and the two together (height); all 0 without a usable font. Fails for a
// null context or a null result.
struct TextMetrics {
  int ascent = 0, descent = 0, height = 0;
};
bool get_text_metrics(Dc* dc, TextMetrics* metrics);

}  // namespace plat
