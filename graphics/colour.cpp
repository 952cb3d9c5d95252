// Colour: the 64 default colours, the palette block and the palette made from it, the
// background and fill brushes, setcolor and setfillstyle, the switching of the DCs'
// text colour, and the palette messages.
#include <cstdlib>
#include <new>

#include "graphics.h"
#include "state.h"

namespace bgi {

plat::LogPalette* paletteblock = nullptr;
plat::Palette* palette = nullptr;
plat::Brush* backgroundbrush = nullptr;
plat::Brush* fillbrushes[fillstylecount] = {};
bool palettechanged = false;

using plat::PaletteEntry;
constexpr std::uint8_t nc = plat::pc_nocollapse;

const PaletteEntry defaultcolors[64] = {
    {0, 0, 0, nc},       {0, 0, 255, nc},     {0, 255, 0, nc},     {0, 255, 255, nc},
    {255, 0, 0, nc},     {255, 0, 255, nc},   {165, 42, 42, nc},   {211, 211, 211, nc},
    {47, 79, 79, nc},    {173, 216, 230, nc}, {32, 178, 170, nc},  {224, 255, 255, nc},
    {240, 128, 128, nc}, {219, 112, 147, nc}, {255, 255, 0, nc},   {255, 255, 255, nc},
    {240, 248, 255, nc}, {250, 235, 215, nc}, {34, 133, 255, nc},  {127, 255, 212, nc},
    {240, 255, 255, nc}, {245, 245, 220, nc}, {255, 228, 196, nc}, {255, 123, 205, nc},
    {0, 0, 255, nc},     {138, 43, 226, nc},  {165, 42, 42, nc},   {222, 184, 135, nc},
    {95, 158, 160, nc},  {127, 255, 0, nc},   {210, 80, 30, nc},   {255, 127, 80, nc},
    {100, 149, 237, nc}, {255, 248, 220, nc}, {220, 20, 60, nc},   {104, 207, 223, nc},
    {0, 0, 139, nc},     {0, 139, 139, nc},   {184, 134, 11, nc},  {169, 169, 169, nc},
    {0, 100, 0, nc},     {189, 183, 107, nc}, {139, 0, 139, nc},   {85, 107, 47, nc},
    {255, 140, 0, nc},   {185, 130, 252, nc}, {139, 0, 0, nc},     {233, 150, 122, nc},
    {143, 188, 143, nc}, {72, 61, 139, nc},   {47, 79, 79, nc},    {0, 206, 209, nc},
    {148, 0, 211, nc},   {255, 20, 147, nc},  {0, 191, 255, nc},   {105, 105, 105, nc},
    {30, 144, 255, nc},  {178, 34, 34, nc},   {255, 250, 240, nc}, {34, 139, 34, nc},
    {255, 0, 255, nc},   {220, 220, 220, nc}, {248, 248, 191, nc}, {255, 215, 0, nc},
};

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

constexpr std::size_t paletteblocksize = 1032;
static_assert(sizeof(plat::LogPalette) <= paletteblocksize);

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

}  // namespace

bool colourfirstcall() {
  if (backgroundbrush != nullptr) return true;  // an earlier opening made them
  // All or nothing: when one cannot be made, those made so far go again.
  plat::Brush* background = plat::create_solid_brush(colourref(0));
  plat::Brush* made[fillstylecount] = {};
  bool complete = background != nullptr;
  for (int s = SOLID_FILL; complete && s <= USER_FILL; ++s) {
    made[s] = patternbrush(patterns[s == USER_FILL ? SOLID_FILL : s]);
    complete = made[s] != nullptr;
  }
  // The block stays allocated until the process ends: the palette is made again from
  // it after another window has changed the system palette.
  void* memory = complete ? std::calloc(1, paletteblocksize) : nullptr;
  if (memory == nullptr) {
    for (plat::Brush* brush : made) deletepatternbrush(brush);
    if (background != nullptr) plat::delete_object(background);
    return false;
  }
  paletteblock = new (memory) plat::LogPalette;
  paletteblock->version = 0x300;
  paletteblock->count = 256;
  for (auto& e : paletteblock->entries) e = PaletteEntry{};
  for (int i = 0; i < 64; ++i) {
    paletteblock->entries[i] = {static_cast<std::uint8_t>(i), 0, 0, plat::pc_explicit};
    paletteblock->entries[192 + i] = {static_cast<std::uint8_t>(192 + i), 0, 0, plat::pc_explicit};
  }
  backgroundbrush = background;
  fillbrushes[EMPTY_FILL] = static_cast<plat::Brush*>(plat::get_stock_object(plat::Stock::null_brush));
  for (int s = SOLID_FILL; s <= USER_FILL; ++s) fillbrushes[s] = made[s];
  return true;
}

bool colourbuildpalette() {
  for (int i = 10; i < 64; ++i) paletteblock->entries[i] = defaultcolors[0];
  for (int i = 0; i < 64; ++i) paletteblock->entries[colourentry(i)] = defaultcolors[i];
  palette = plat::create_palette(paletteblock);
  return palette != nullptr;
}

void colourwindowdc() {
  plat::select_palette(windowdc, palette, false);
  plat::realize_palette(windowdc);
}

void colourpagedc() { plat::select_palette(pagedc, palette, false); }

void colourfirstpaint() {
  settextcolourboth(dctextcolor);
  applyboth([](plat::Dc* dc) { plat::set_bk_color(dc, colourref(bkcolor)); });
  applyboth([](plat::Dc* dc) { plat::select_object(dc, fillbrushes[fillpattern]); });
}

void colourrelease() {
  plat::delete_object(palette);
  palette = nullptr;
}

void palettechangedmessage() {
  plat::realize_palette(windowdc);
  plat::update_colors(windowdc);
  palettechanged = true;
}

void setfocusmessage() {
  if (!palettechanged) return;
  plat::Palette* fresh = plat::create_palette(paletteblock);
  if (fresh == nullptr) return;  // the old palette stays; the next focus tries again
  plat::select_palette(windowdc, fresh, false);
  plat::realize_palette(windowdc);
  plat::select_palette(pagedc, fresh, false);
  plat::delete_object(palette);
  palette = fresh;
  palettechanged = false;
}

void applyfillcolor() {
  if (fillcolor == dctextcolor) return;
  dctextcolor = fillcolor;
  settextcolourboth(fillcolor);
}

void applytextcolor() {
  if (drawcolor == dctextcolor) return;
  dctextcolor = drawcolor;
  settextcolourboth(drawcolor);
}

}  // namespace bgi

using namespace bgi;

void setcolor(int color) {
  drawcolor = colourvalue(color);
  settextcolourboth(drawcolor);
  dctextcolor = drawcolor;
}

void setfillstyle(int pattern, int color) {
  // A style number outside the table of brushes is ignored as a whole: the fill style
  // and fill colour in force stay, and nothing indexes past the table.
  if (pattern < 0 || pattern >= fillstylecount) return;
  fillpattern = pattern;
  fillcolor = colourvalue(color);
  applyboth([](plat::Dc* dc) { plat::select_object(dc, fillbrushes[fillpattern]); });
}
