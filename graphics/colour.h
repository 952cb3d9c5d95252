// Colour values and the colour steps that the other topics use: what a colour value
// is, its palette entry and colour reference, a pen's colour key, and the steps that
// the window's life and the figures call at their points.
#pragma once

#include <cstdint>

#include "library.h"
#include "platform/platform.h"

namespace bgi {

// The 64 default colours, by colour number.
extern const plat::PaletteEntry defaultcolors[64];

// A colour value is a true colour, 0x04RRGGBB (the form of COLOR(r, g, b)), or else a
// colour number, of which only the low 6 bits count.
constexpr bool istruecolour(int c) {
  return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x04000000u;
}
// The colour value as the library keeps it: a true colour as it is, a colour number
// AND 63 in this library's own window, AND 15 on the classic screen (its 16 colours).
inline int colourvalue(int c) {
  if (istruecolour(c)) return c;
  return c & (classicscreen() ? classiccolours - 1 : 63);
}

// Colour numbers 0 to 63 stand at palette entries 64 to 127; this is where a colour
// number becomes its palette entry and a colour value its colour reference (a true
// colour is a direct colour, which no palette change touches).
constexpr unsigned colourentry(int c) { return 64 + static_cast<unsigned>(c); }
inline plat::Colour colourref(int c) {
  return istruecolour(c) ? static_cast<plat::Colour>(c) & 0x00FFFFFFu
                         : plat::palette_index(colourentry(colourvalue(c)));
}

// A pen's colour key: a colour number's palette entry (64 to 127), or the true colour
// value itself (0x04RRGGBB), so the two never share a key; and the pen colour of a key.
inline std::int32_t colourkey(int c) {
  return istruecolour(c) ? c : static_cast<std::int32_t>(colourentry(colourvalue(c)));
}
// The key of the drawing colour's pen.
inline std::int32_t drawcolorkey() { return colourkey(lib.colour.drawcolor); }
constexpr plat::Colour keycolour(std::int32_t key) {
  return istruecolour(key) ? static_cast<plat::Colour>(key) & 0x00FFFFFFu
                           : plat::palette_index(static_cast<std::uint32_t>(key) & 0xFFFFu);
}

// The colour steps of the window's life. The opening's steps give false, having made
// nothing, when memory runs out.
bool colourfirstcall();     // background and fill brushes, palette block (first opening)
bool makepaletteblock();    // the palette block (colourfirstcall's part)
bool colourbuildpalette();  // palette entries and the palette (every opening)
void colourwindowdc();      // first paint: the palette into the window DC, realised
void colourpagedc();        // first paint: the palette into the new page DC
void colourfirstpaint();    // first paint: text and background colour, fill brush
void colourrelease();       // window destruction: the palette goes
void palettechangedmessage();
void setfocusmessage();
// graphdefaults' colour steps: the default palette and background colour 0 again (a
// program that changed neither sees no call); restorepalette is the palette's part.
void restorecolours();
void restorepalette();

// Before a fill: the fill colour becomes the DCs' text colour (a pattern brush paints
// its 0 bits in it). Before text: the drawing colour does.
void applyfillcolor();
void applytextcolor();

// ---- the classic screen's palette (colour_classic.cpp)

// The colour of an EGA colour value (its six bits rgbRGB: each channel 0x00, 0x55, 0xAA
// or 0xFF from its two bits).
plat::PaletteEntry egacolour(int value);
// The default palette: the palette registers of colour numbers 0 to 15.
extern const signed char classicdefaultpalette[classiccolours];
// Every opening's and graphdefaults' step: the default registers and DAC, shown by
// palette entries 64 to 79 (and in the block).
void classicdefaultcolours();
// Every page's step where it is made, before its first clear, and again for a palette
// made afresh: on the classic screen the page keeps the palette entry of each pixel
// drawn in colour numbers 0 to 15, so that a change of an entry recolours them. False
// when memory runs out; in this library's own window nothing is done.
bool classicbindpage(plat::Bitmap* page, plat::Palette* palette);
// The classic palette operations (setpalette, setallpalette, setrgbpalette, getpalette,
// setbkcolor): the palette is ready (a window's palette exists) and the numbers in
// range, else the graph result says why and nothing changes.
void classicsetpalette(int colornum, int color);
// setallpalette's first `size` colour numbers (at most 16).
void classicsetallpalette(const struct palettetype* palette, int size);
void classicsetrgbpalette(int colornum, int red, int green, int blue);
void classicgetpalette(struct palettetype* palette);
void classicsetbkcolor(int value);

}  // namespace bgi
