// The palette: the 64 default colours, the palette block and the palette made from it,
// which both DCs hold (colour number c is its entry 64 + c), the palette messages, and
// the palette operations (setpalette, setallpalette, setrgbpalette, getpalette,
// getdefaultpalette) with the default palette that graphdefaults puts back. On the
// classic screen the operations are those of its registers (colour_classic.cpp).
#include <cstdlib>
#include <new>

#include "colour.h"
#include "graphics.h"

namespace bgi {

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

constexpr std::size_t paletteblocksize = 1032;
static_assert(sizeof(plat::LogPalette) <= paletteblocksize);

// The classic palette: the first 16 colour numbers.
constexpr int classicsize = MAXCOLORS + 1;

// Palette entry of colour number n (0..63) shows `entry`, in the block (from which the
// palette is made again) and in the palette that both DCs hold.
bool setentry(int n, const plat::PaletteEntry& entry, signed char reported) {
  const unsigned index = colourentry(n);
  if (plat::set_palette_entries(lib.colour.palette, index, 1, &entry) != 1) {
    lib.grapherror = grError;
    return false;
  }
  lib.colour.paletteblock->entries[index] = entry;
  lib.colour.palettecolours[n] = reported;
  lib.colour.palettemodified = true;
  return true;
}

// The palette operations need the window's palette; the colour number must be 0..63.
bool paletteready(int n) {
  if (lib.colour.palette == nullptr || lib.colour.paletteblock == nullptr) {
    lib.grapherror = grNoInitGraph;
    return false;
  }
  if (n < 0 || n > 63) {
    lib.grapherror = grError;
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

bool makepaletteblock() {
  // The block stays allocated until the process ends: the palette is made again from
  // it after another window has changed the system palette.
  void* memory = std::calloc(1, paletteblocksize);
  if (memory == nullptr) return false;
  lib.colour.paletteblock = new (memory) plat::LogPalette;
  lib.colour.paletteblock->version = 0x300;
  lib.colour.paletteblock->count = 256;
  for (auto& e : lib.colour.paletteblock->entries) e = PaletteEntry{};
  for (int i = 0; i < 64; ++i) {
    lib.colour.paletteblock->entries[i] = {static_cast<std::uint8_t>(i), 0, 0, plat::pc_explicit};
    lib.colour.paletteblock->entries[192 + i] = {static_cast<std::uint8_t>(192 + i), 0, 0,
                                                 plat::pc_explicit};
  }
  return true;
}

bool colourbuildpalette() {
  for (int i = 10; i < 64; ++i) lib.colour.paletteblock->entries[i] = defaultcolors[0];
  for (int i = 0; i < 64; ++i) lib.colour.paletteblock->entries[colourentry(i)] = defaultcolors[i];
  if (classicscreen()) classicdefaultcolours();
  lib.colour.palette = plat::create_palette(lib.colour.paletteblock);
  return lib.colour.palette != nullptr;
}

void colourwindowdc() {
  plat::select_palette(lib.window.windowdc, lib.colour.palette, false);
  plat::realize_palette(lib.window.windowdc);
}

void colourpagedc() { plat::select_palette(lib.window.pagedc, lib.colour.palette, false); }

void colourrelease() {
  plat::delete_object(lib.colour.palette);
  lib.colour.palette = nullptr;
}

void palettechangedmessage() {
  plat::realize_palette(lib.window.windowdc);
  plat::update_colors(lib.window.windowdc);
  lib.colour.palettechanged = true;
}

void setfocusmessage() {
  if (!lib.colour.palettechanged) return;
  plat::Palette* fresh = plat::create_palette(lib.colour.paletteblock);
  if (fresh == nullptr) return;  // the old palette stays; the next focus tries again
  // The classic screen's pages keep their entries in the fresh palette (deleting the
  // old one lets them go); when one cannot, the old palette stays for all.
  for (int p = 0; p < pagecount; ++p) {
    plat::Bitmap* page = lib.pages.pagebitmaps[p];
    if (page == nullptr || classicbindpage(page, fresh)) continue;
    for (int q = 0; q < p; ++q)
      if (lib.pages.pagebitmaps[q] != nullptr)
        classicbindpage(lib.pages.pagebitmaps[q], lib.colour.palette);
    plat::delete_object(fresh);
    return;
  }
  plat::select_palette(lib.window.windowdc, fresh, false);
  plat::realize_palette(lib.window.windowdc);
  plat::select_palette(lib.window.pagedc, fresh, false);
  plat::delete_object(lib.colour.palette);
  lib.colour.palette = fresh;
  lib.colour.palettechanged = false;
}

void restorepalette() {
  if (!lib.colour.palettemodified || lib.colour.palette == nullptr ||
      lib.colour.paletteblock == nullptr)
    return;
  if (classicscreen()) {
    classicdefaultcolours();
    return;
  }
  for (int n = 0; n < 64; ++n) {
    lib.colour.paletteblock->entries[colourentry(n)] = defaultcolors[n];
    lib.colour.palettecolours[n] = static_cast<signed char>(n);
  }
  plat::set_palette_entries(lib.colour.palette, colourentry(0), 64, defaultcolors);
  lib.colour.palettemodified = false;
}

}  // namespace bgi

using namespace bgi;

void setpalette(int colornum, int color) {
  if (classicscreen()) return classicsetpalette(colornum, color);
  if (paletteready(colornum)) showcolour(colornum, color);
}

void setallpalette(const struct palettetype* p) {
  if (p == nullptr) {
    lib.grapherror = grError;
    return;
  }
  const int size = p->size < classicsize ? p->size : classicsize;
  if (classicscreen()) return classicsetallpalette(p, size);
  for (int n = 0; n < size; ++n) {
    if (p->colors[n] == -1) continue;  // -1 leaves the entry as it is
    if (!paletteready(n)) return;
    showcolour(n, p->colors[n]);
  }
}

void setrgbpalette(int colornum, int red, int green, int blue) {
  if (classicscreen()) return classicsetrgbpalette(colornum, red, green, blue);
  if (!paletteready(colornum)) return;
  const plat::PaletteEntry entry{static_cast<std::uint8_t>(red & 0xFF),
                                 static_cast<std::uint8_t>(green & 0xFF),
                                 static_cast<std::uint8_t>(blue & 0xFF), plat::pc_nocollapse};
  setentry(colornum, entry, -1);
}

void getpalette(struct palettetype* p) {
  if (p == nullptr) return;
  if (classicscreen()) return classicgetpalette(p);
  p->size = classicsize;
  for (int n = 0; n < classicsize; ++n) p->colors[n] = lib.colour.palettecolours[n];
}

struct palettetype* getdefaultpalette() {
  // Filled again at every call, so a program that wrote into it still gets the default.
  static palettetype defaults;
  defaults.size = classicsize;
  for (int n = 0; n < classicsize; ++n)
    defaults.colors[n] = classicscreen() ? classicdefaultpalette[n] : static_cast<signed char>(n);
  return &defaults;
}
