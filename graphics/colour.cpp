// The colours in force: the drawing colour (setcolor, getcolor), the fill style and
// fill colour with the fill brushes (setfillstyle), the background colour with its
// brush (setbkcolor, getbkcolor), and the switching of the DCs' text colour between
// the drawing colour and the fill colour.
#include "colour.h"

#include <cstdint>

#include "graphics.h"
#include "window.h"

namespace bgi {

namespace {

// Pattern bytes of fill styles 1 to 11, rows 0 to 7 from the top; bit 7 is the
// leftmost pixel, a 0 bit is painted in the fill colour.
const std::uint8_t patterns[12][8] = {
    {},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},
    {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},
    {0x7E, 0xFC, 0xF9, 0xF3, 0xE7, 0xCF, 0x9F, 0x3F},
    {0x3F, 0x9F, 0xCF, 0xE7, 0xF3, 0xF9, 0xFC, 0x7E},
    {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE},
    {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x00},
    {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE},
    {0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF},
};

// An 8 by 8 monochrome bitmap: each row is the pattern byte, then FF. Null (and
// nothing made) when the bitmap or the brush cannot be made.
plat::Brush* patternbrush(const std::uint8_t rows[8]) {
  std::uint8_t bits[16];
  for (int r = 0; r < 8; ++r) {
    bits[2 * r] = rows[r];
    bits[2 * r + 1] = 0xFF;
  }
  plat::Bitmap* bitmap = plat::create_bitmap(8, 8, 1, 1, bits);
  if (bitmap == nullptr) return nullptr;
  plat::Brush* brush = plat::create_pattern_brush(bitmap);
  if (brush == nullptr) plat::delete_object(bitmap);
  return brush;
}

// A pattern brush goes with the bitmap it was made from.
void deletepatternbrush(plat::Brush* brush) {
  if (brush == nullptr) return;
  plat::Bitmap* bitmap = brush->bitmap;
  plat::delete_object(brush);
  plat::delete_object(bitmap);
}

void settextcolourboth(int c) {
  applyboth([&](plat::Dc* dc) { plat::set_text_color(dc, colourref(c)); });
}

// Background colour `value` (a colour value): a new background brush, then both DCs'
// background colour. A brush that cannot be made leaves everything as it was.
void setbackground(int value) {
  plat::Brush* brush = plat::create_solid_brush(colourref(value));
  if (brush == nullptr) {
    lib.grapherror = grNoLoadMem;
    return;
  }
  plat::delete_object(lib.colour.backgroundbrush);
  lib.colour.backgroundbrush = brush;
  lib.colour.bkcolor = value;
  applyboth([](plat::Dc* dc) { plat::set_bk_color(dc, colourref(lib.colour.bkcolor)); });
}

}  // namespace

bool colourfirstcall() {
  if (lib.colour.backgroundbrush != nullptr) return true;  // an earlier opening made them
  // All or nothing: when one cannot be made, those made so far go again.
  plat::Brush* background = plat::create_solid_brush(colourref(0));
  plat::Brush* made[fillstylecount] = {};
  bool complete = background != nullptr;
  for (int s = SOLID_FILL; complete && s <= USER_FILL; ++s) {
    made[s] = patternbrush(patterns[s == USER_FILL ? SOLID_FILL : s]);
    complete = made[s] != nullptr;
  }
  if (!complete || !makepaletteblock()) {
    for (plat::Brush* brush : made) deletepatternbrush(brush);
    if (background != nullptr) plat::delete_object(background);
    return false;
  }
  lib.colour.backgroundbrush = background;
  lib.colour.fillbrushes[EMPTY_FILL] =
      static_cast<plat::Brush*>(plat::get_stock_object(plat::Stock::null_brush));
  for (int s = SOLID_FILL; s <= USER_FILL; ++s) lib.colour.fillbrushes[s] = made[s];
  return true;
}

void colourfirstpaint() {
  settextcolourboth(lib.colour.dctextcolor);
  applyboth([](plat::Dc* dc) { plat::set_bk_color(dc, colourref(lib.colour.bkcolor)); });
  applyboth([](plat::Dc* dc) {
    plat::select_object(dc, lib.colour.fillbrushes[lib.colour.fillpattern]);
  });
  // The classic screen draws only the glyphs' pixels of text: no box behind them.
  if (classicscreen())
    applyboth([](plat::Dc* dc) { plat::set_bk_mode(dc, plat::BkMode::transparent); });
}

void applyfillcolor() {
  if (lib.colour.fillcolor == lib.colour.dctextcolor) return;
  lib.colour.dctextcolor = lib.colour.fillcolor;
  settextcolourboth(lib.colour.fillcolor);
}

void applytextcolor() {
  if (lib.colour.drawcolor == lib.colour.dctextcolor) return;
  lib.colour.dctextcolor = lib.colour.drawcolor;
  settextcolourboth(lib.colour.drawcolor);
}

void restorecolours() {
  restorepalette();
  if (lib.colour.bkcolor != BLACK && lib.colour.backgroundbrush != nullptr) setbackground(BLACK);
}

}  // namespace bgi

using namespace bgi;

void setcolor(int color) {
  lib.colour.drawcolor = colourvalue(color);
  settextcolourboth(lib.colour.drawcolor);
  lib.colour.dctextcolor = lib.colour.drawcolor;
}

int getcolor() { return lib.colour.drawcolor; }

void setfillstyle(int pattern, int color) {
  // A style number outside the table of brushes is ignored as a whole: the fill style
  // and fill colour in force stay, and nothing indexes past the table.
  if (pattern < 0 || pattern >= fillstylecount) return;
  lib.colour.fillpattern = pattern;
  lib.colour.fillcolor = colourvalue(color);
  applyboth([](plat::Dc* dc) {
    plat::select_object(dc, lib.colour.fillbrushes[lib.colour.fillpattern]);
  });
}

void setbkcolor(int color) {
  if (lib.colour.backgroundbrush == nullptr) {
    lib.grapherror = grNoInitGraph;
    return;
  }
  const int value = colourvalue(color);
  // The classic screen's background is colour number 0, whose register follows.
  if (classicscreen()) return classicsetbkcolor(value);
  if (value != lib.colour.bkcolor) setbackground(value);
}

int getbkcolor() { return lib.colour.bkcolor; }
