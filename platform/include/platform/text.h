// Text output through a device context: single-byte strings in the selected font.
//
// This stands in for the drawing interface's call of the same meaning:
//   text_out   TextOutA
#pragma once

#include "platform/types.h"

namespace plat {

// Draws `length` bytes (code page 1252) in the context's font with the reference point
// at (x, y). The string's box, its advance width by the font's ascent plus descent, is
// placed by the context's text alignment (left, centre or right of x; top, baseline or
// bottom of y) and turned with the font's escapement about (x, y). The box is filled
// with the background colour, then each glyph is blended from what lies beneath toward
// the text colour by its coverage. A context without a usable font draws nothing.
// Fails for a null context, a negative length, or null bytes with a length.
bool text_out(Dc* dc, int x, int y, const char* bytes, int length);

}  // namespace plat
