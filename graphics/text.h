// The text steps that the other topics use: the FontCache's select for the text
// settings, and a direction's turn.
#pragma once

#include "library.h"

namespace bgi {

// Finds or makes the font of this key and makes it current in both DCs; false
// (grNoLoadMem) when it cannot be made.
bool selectfont(const FontKey& key);
// The same for the key of the current text settings, as outtextxy does before it draws.
bool selecttextfont();
// A text direction's turn in tenths of a degree, as the fonts are made for it.
int escapement(int direction);

}  // namespace bgi
