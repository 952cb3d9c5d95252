// Pixels: putpixel sets one into the page DC and then the window DC; getpixel reads
// one from the active page and gives the colour number that shows its colour (on the
// classic screen, the colour number it was drawn in).
#include "colour.h"
#include "drawing.h"
#include "graphics.h"
#include "platform/draw.h"
#include "window.h"

using namespace bgi;

void putpixel(int x, int y, int color) {
  const plat::Colour colour = colourref(color);
  drawboth([&](plat::Dc* dc) { plat::set_pixel(dc, x, y, colour); });
}

int getpixel(int x, int y) {
  if (lib.window.pagedc == nullptr) return 0;
  int px = 0, py = 0;
  if (!pagepoint(x, y, px, py)) return 0;  // far outside the page
  // The classic screen's page keeps the entry of each pixel drawn in a colour number.
  const plat::Colour pixel = classicscreen() ? plat::get_pixel_colour(lib.window.pagedc, px, py)
                                             : plat::get_pixel(lib.window.pagedc, px, py);
  if (pixel == plat::invalid_colour) return 0;
  if (plat::is_palette_index(pixel))
    return static_cast<int>(pixel & 0xFFFFu) - static_cast<int>(colourentry(0));
  // The lowest colour number that shows this colour now, else the colour itself.
  const int colours = classicscreen() ? classiccolours : 64;
  for (int c = 0; c < colours; ++c)
    if (plat::resolve_colour(lib.window.pagedc, colourref(c)) == pixel) return c;
  return COLOR((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
