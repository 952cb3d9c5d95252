// The classic colour operations: the background colour (setbkcolor, getbkcolor), the
// drawing colour read back (getcolor), and the palette (setpalette, setallpalette,
// setrgbpalette, getpalette, getdefaultpalette), with graphdefaults' colour step.
#include "graphics.h"
#include "state.h"

namespace bgi {

int bkcolor = BLACK;
signed char palettecolours[64] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
};
bool palettemodified = false;

namespace {

// The classic palette: the first 16 colour numbers.
constexpr int classicsize = MAXCOLORS + 1;

// Background colour `value` (a colour value): a new background brush, then both DCs'
// background colour. A brush that cannot be made leaves everything as it was.
void setbackground(int value) {
  plat::Brush* brush = plat::create_solid_brush(colourref(value));
  if (brush == nullptr) {
    grapherror = grNoLoadMem;
    return;
  }
  plat::delete_object(backgroundbrush);
  backgroundbrush = brush;
  bkcolor = value;
  applyboth([](plat::Dc* dc) { plat::set_bk_color(dc, colourref(bkcolor)); });
}

// Palette entry of colour number n (0..63) shows `entry`, in the block (from which the
// palette is made again) and in the palette that both DCs hold.
bool setentry(int n, const plat::PaletteEntry& entry, signed char reported) {
  const unsigned index = colourentry(n);
  if (plat::set_palette_entries(palette, index, 1, &entry) != 1) {
    grapherror = grError;
    return false;
  }
  paletteblock->entries[index] = entry;
  palettecolours[n] = reported;
  palettemodified = true;
  return true;
}

// The palette operations need the window's palette; the colour number must be 0..63.
bool paletteready(int n) {
  if (palette == nullptr || paletteblock == nullptr) {
    grapherror = grNoInitGraph;
    return false;
  }
  if (n < 0 || n > 63) {
    grapherror = grError;
    return false;
  }
  return true;
}

// setpalette's colour: a true colour as it is, else the default colour of that colour
// number.
void showcolour(int n, int color) {
  if (istruecolour(color)) {
    const plat::PaletteEntry entry{
        static_cast<std::uint8_t>(RED_VALUE(color)), static_cast<std::uint8_t>(GREEN_VALUE(color)),
        static_cast<std::uint8_t>(BLUE_VALUE(color)), plat::pc_nocollapse};
    setentry(n, entry, -1);
    return;
  }
  const int c = color & 63;
  setentry(n, defaultcolors[c], static_cast<signed char>(c));
}

}  // namespace

void colourdefaults() {
  if (palettemodified && palette != nullptr && paletteblock != nullptr) {
    for (int n = 0; n < 64; ++n) {
      paletteblock->entries[colourentry(n)] = defaultcolors[n];
      palettecolours[n] = static_cast<signed char>(n);
    }
    plat::set_palette_entries(palette, colourentry(0), 64, defaultcolors);
    palettemodified = false;
  }
  if (bkcolor != BLACK && backgroundbrush != nullptr) setbackground(BLACK);
}

}  // namespace bgi

using namespace bgi;

void setbkcolor(int color) {
  if (backgroundbrush == nullptr) {
    grapherror = grNoInitGraph;
    return;
  }
  const int value = colourvalue(color);
  if (value != bkcolor) setbackground(value);
}

int getbkcolor() { return bkcolor; }

int getcolor() { return drawcolor; }

void setpalette(int colornum, int color) {
  if (paletteready(colornum)) showcolour(colornum, color);
}

void setallpalette(const struct palettetype* p) {
  if (p == nullptr) {
    grapherror = grError;
    return;
  }
  const int size = p->size < classicsize ? p->size : classicsize;
  for (int n = 0; n < size; ++n) {
    if (p->colors[n] == -1) continue;  // -1 leaves the entry as it is
    if (!paletteready(n)) return;
    showcolour(n, p->colors[n]);
  }
}

void setrgbpalette(int colornum, int red, int green, int blue) {
  if (!paletteready(colornum)) return;
  const plat::PaletteEntry entry{static_cast<std::uint8_t>(red & 0xFF),
                                 static_cast<std::uint8_t>(green & 0xFF),
                                 static_cast<std::uint8_t>(blue & 0xFF), plat::pc_nocollapse};
  setentry(colornum, entry, -1);
}

void getpalette(struct palettetype* p) {
  if (p == nullptr) return;
  p->size = classicsize;
  for (int n = 0; n < classicsize; ++n) p->colors[n] = palettecolours[n];
}

struct palettetype* getdefaultpalette() {
  // Filled again at every call, so a program that wrote into it still gets the default.
  static palettetype defaults;
  defaults.size = classicsize;
  for (int n = 0; n < classicsize; ++n) defaults.colors[n] = static_cast<signed char>(n);
  return &defaults;
}
