// The classic screen's palette, as the VGA had it: each of the 16 colour numbers shows
// a palette register, an EGA colour value 0 to 63, and each value names one of the 64
// registers of the DAC, whose colour shows (until setrgbpalette loads one, each shows
// the EGA colour of its number). Palette entries 64 to 79 of the window's palette (and
// of the block it is made from) show the colour of colour numbers 0 to 15. The
// background is colour number 0: setbkcolor sets its register. The entries are live, as
// the VGA's were: every page keeps the entry each pixel was drawn in, and a change of
// an entry recolours what was drawn in it, in one pass over each page.
#include <cstdint>

#include "colour.h"
#include "graphics.h"

namespace bgi {

const signed char classicdefaultpalette[classiccolours] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                           56, 57, 58, 59, 60, 61, 62, 63};

plat::PaletteEntry egacolour(int value) {
  // Bits 2, 1, 0 (RGB) add 0xAA to their channel, bits 5, 4, 3 (rgb) 0x55.
  const auto channel = [value](int high, int low) {
    return static_cast<std::uint8_t>(((value >> high) & 1) * 0xAA + ((value >> low) & 1) * 0x55);
  };
  return plat::PaletteEntry{channel(2, 5), channel(1, 4), channel(0, 3), plat::pc_nocollapse};
}

namespace {

// The 6 bits of a channel that the DAC keeps, as the 8-bit value they show (21 shows
// 85, 42 shows 170, 63 shows 255).
std::uint8_t dacchannel(int value) {
  const int six = (value & 0xFF) >> 2;
  return static_cast<std::uint8_t>((six * 255 + 31) / 63);
}

// The colour that colour number n shows: its register's DAC colour, or its true colour.
plat::PaletteEntry shown(int n) {
  const int value = lib.colour.paletteregisters[n];
  if (istruecolour(value))
    return plat::PaletteEntry{static_cast<std::uint8_t>(RED_VALUE(value)),
                              static_cast<std::uint8_t>(GREEN_VALUE(value)),
                              static_cast<std::uint8_t>(BLUE_VALUE(value)), plat::pc_nocollapse};
  return lib.colour.dac[value];
}

// The palette entries of colour numbers first..first + count - 1 show their colours
// now, in the palette and in the block, and so does every pixel drawn in them.
void showrun(int first, int count) {
  plat::PaletteEntry* entries = &lib.colour.paletteblock->entries[colourentry(first)];
  for (int n = 0; n < count; ++n) entries[n] = shown(first + n);
  const unsigned changed = plat::animate_palette(lib.colour.palette, colourentry(first),
                                                 static_cast<unsigned>(count), entries);
  if (changed != static_cast<unsigned>(count)) {
    lib.grapherror = grError;
    return;
  }
  lib.colour.palettemodified = true;
}

void show(int n) { showrun(n, 1); }

// The palette operations need the window's palette.
bool ready() {
  if (lib.colour.palette != nullptr && lib.colour.paletteblock != nullptr) return true;
  lib.grapherror = grNoInitGraph;
  return false;
}

}  // namespace

void classicdefaultcolours() {
  for (int k = 0; k < dacregisters; ++k) lib.colour.dac[k] = egacolour(k);
  for (int n = 0; n < classiccolours; ++n) {
    lib.colour.paletteregisters[n] = classicdefaultpalette[n];
    lib.colour.paletteblock->entries[colourentry(n)] = shown(n);
  }
  if (lib.colour.palette != nullptr)
    plat::animate_palette(lib.colour.palette, colourentry(0), classiccolours,
                          &lib.colour.paletteblock->entries[colourentry(0)]);
  lib.colour.palettemodified = false;
}

bool classicbindpage(plat::Bitmap* page, plat::Palette* palette) {
  if (!classicscreen()) return true;
  return plat::bind_palette(page, palette, colourentry(0), classiccolours);
}

void classicsetpalette(int colornum, int color) {
  if (!ready()) return;
  if (colornum < 0 || colornum >= classiccolours) {
    lib.grapherror = grError;
    return;
  }
  lib.colour.paletteregisters[colornum] = istruecolour(color) ? color : color & (dacregisters - 1);
  show(colornum);
}

void classicsetallpalette(const struct palettetype* palette, int size) {
  if (!ready()) return;
  // One recolouring over the run from the first colour number changed to the last; a
  // -1 leaves its register as it is.
  int first = classiccolours, last = -1;
  for (int n = 0; n < size; ++n) {
    if (palette->colors[n] == -1) continue;
    lib.colour.paletteregisters[n] = palette->colors[n] & (dacregisters - 1);
    if (first > n) first = n;
    last = n;
  }
  if (last >= 0) showrun(first, last - first + 1);
}

void classicsetrgbpalette(int colornum, int red, int green, int blue) {
  if (!ready()) return;
  if (colornum < 0 || colornum >= dacregisters) {
    lib.grapherror = grError;
    return;
  }
  lib.colour.dac[colornum] =
      plat::PaletteEntry{dacchannel(red), dacchannel(green), dacchannel(blue), plat::pc_nocollapse};
  for (int n = 0; n < classiccolours; ++n)
    if (lib.colour.paletteregisters[n] == colornum) show(n);
}

void classicgetpalette(struct palettetype* palette) {
  palette->size = classiccolours;
  for (int n = 0; n < classiccolours; ++n) {
    const int value = lib.colour.paletteregisters[n];
    palette->colors[n] = istruecolour(value) ? -1 : static_cast<signed char>(value);
  }
}

void classicsetbkcolor(int value) {
  if (!ready()) return;
  // Colour number 0 shows what colour `value` shows: its register (or the true colour);
  // setbkcolor(BLACK) makes it black again.
  lib.colour.bkcolor = value;
  if (istruecolour(value))
    lib.colour.paletteregisters[0] = value;
  else
    lib.colour.paletteregisters[0] = value == BLACK ? 0 : lib.colour.paletteregisters[value];
  show(0);
}

}  // namespace bgi
