// Fonts and sizes: the character-size table with the user size factors
// (setusercharsize), the FontCache that keeps the fonts made for the text settings,
// settextstyle, and the text settings as a program reads them (gettextsettings). The
// faces that the font numbers ask for are the font table's (font_table.h).
#include <array>
#include <climits>

#include "cache_select.h"
#include "font_table.h"
#include "graphics.h"
#include "platform/fonts.h"
#include "text.h"

namespace bgi {

namespace {

// Character width and height in pixels by font and size; size 0 is never read.
struct CharSize {
  int width, height;
};
constexpr int sizecount = 11;
using CharSizeRow = std::array<CharSize, sizecount>;
// Fonts fall into five groups with identical rows.
constexpr CharSizeRow fixedrow = {{{0, 0},
                                   {8, 8},
                                   {16, 16},
                                   {24, 24},
                                   {32, 32},
                                   {40, 40},
                                   {48, 48},
                                   {56, 56},
                                   {64, 64},
                                   {72, 72},
                                   {80, 80}}};
constexpr CharSizeRow triplexrow = {{{0, 0},
                                     {13, 18},
                                     {14, 20},
                                     {16, 23},
                                     {22, 31},
                                     {29, 41},
                                     {36, 51},
                                     {44, 62},
                                     {55, 77},
                                     {66, 93},
                                     {88, 124}}};
constexpr CharSizeRow smallrow = {{{0, 0},
                                   {3, 5},
                                   {4, 6},
                                   {4, 6},
                                   {6, 9},
                                   {8, 12},
                                   {10, 15},
                                   {12, 18},
                                   {15, 22},
                                   {18, 27},
                                   {24, 36}}};
constexpr CharSizeRow sansrow = {{{0, 0},
                                  {11, 19},
                                  {12, 21},
                                  {14, 24},
                                  {19, 32},
                                  {25, 42},
                                  {31, 53},
                                  {38, 64},
                                  {47, 80},
                                  {57, 96},
                                  {76, 128}}};
constexpr CharSizeRow gothicrow = {{{0, 0},
                                    {13, 19},
                                    {14, 21},
                                    {16, 24},
                                    {22, 32},
                                    {29, 42},
                                    {36, 53},
                                    {44, 64},
                                    {55, 80},
                                    {66, 96},
                                    {88, 128}}};
constexpr CharSizeRow charsizetable[fontcount] = {
    fixedrow, triplexrow, smallrow, sansrow, gothicrow, sansrow,
    sansrow,  triplexrow, sansrow,  sansrow, sansrow,
};

// The size whose entry USER_CHAR_SIZE scales.
constexpr int usersizebase[fontcount] = {1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

// A font number outside the table draws as DEFAULT_FONT.
int fontrow(int number) { return number >= 0 && number < fontcount ? number : DEFAULT_FONT; }

// A user-size factor: the signed product and the division toward zero, a size that
// comes to 0 taken as 1 (0 would ask the platform for its default size); a zero divisor
// (the factors before setusercharsize sets them) leaves the base size as it stands.
int scaled(int base, int mult, int div) {
  if (div == 0) return base;
  const long long v = static_cast<long long>(base) * mult / div;
  if (v == 0) return 1;
  return v > INT_MAX ? INT_MAX : v < -INT_MAX ? -INT_MAX : static_cast<int>(v);
}

// Sizes below 1 are taken as size 1, above 10 as size 10.
int sizeindex() {
  return lib.text.charsize < 1            ? 1
         : lib.text.charsize >= sizecount ? sizecount - 1
                                          : lib.text.charsize;
}

// A user factor as a stroke font's scale: 1 before setusercharsize sets the factors.
double userscale(int mult, int div) { return div == 0 ? 1 : static_cast<double>(mult) / div; }

// The classic screen's fonts: the bitmap font scaled by the size (USER_CHAR_SIZE by the
// whole part of the vertical factor, at least 1), a stroke font at the character-size
// table's height, USER_CHAR_SIZE at size 4's scaled by the user factors.
FontKey classicfontkey(int row) {
  const bool user = lib.text.charsize == USER_CHAR_SIZE;
  if (row == DEFAULT_FONT) {
    const int scale = user ? scaled(1, lib.text.multy, lib.text.divy) : sizeindex();
    const int whole = scale < 1 ? 1 : scale;
    return {Profile::classic, row, lib.text.direction, whole, whole};
  }
  if (!user)
    return {Profile::classic, row, lib.text.direction, 0, charsizetable[row][sizeindex()].height};
  return {Profile::classic,
          row,
          lib.text.direction,
          0,
          charsizetable[row][usersizebase[row]].height,
          userscale(lib.text.multx, lib.text.divx),
          userscale(lib.text.multy, lib.text.divy)};
}

FontKey fontkey() {
  const int row = fontrow(lib.text.font);
  if (classicscreen()) return classicfontkey(row);
  if (lib.text.charsize == USER_CHAR_SIZE) {
    const CharSize& base = charsizetable[row][usersizebase[row]];
    return {Profile::window, row, lib.text.direction,
            scaled(base.width, lib.text.multx, lib.text.divx),
            scaled(base.height, lib.text.multy, lib.text.divy)};
  }
  const CharSize& entry = charsizetable[row][sizeindex()];
  return {Profile::window, row, lib.text.direction, entry.width, entry.height};
}

// The request for a classic screen's font (classicfontkey).
plat::FontRequest classicrequest(const FontKey& key) {
  const char* file = classicfontfiles[fontrow(key.font)];
  if (key.font == DEFAULT_FONT)
    return {.escapement = escapement(key.direction),
            .face = {},
            .kind = plat::FontKind::bitmap,
            .file = file,
            .scale = key.height};
  return {.height = key.height,
          .escapement = escapement(key.direction),
          .face = {},
          .kind = plat::FontKind::stroke,
          .file = file,
          .x_scale = key.xscale,
          .y_scale = key.yscale};
}

}  // namespace

// Tenths of a degree; a direction so large that the product leaves the int range
// passes the same turn reduced to one revolution.
int escapement(int dir) {
  const long long e = static_cast<long long>(dir) * 900;
  return static_cast<int>(e > INT_MAX || e < INT_MIN ? e % 3600 : e);
}

bool selecttextfont() { return selectfont(fontkey()); }

bool selectfont(const FontKey& key) {
  const bool selected = selectcached(lib.text.fontcache, key, lib.text.currentfont, [&key] {
    if (key.profile == Profile::classic) return plat::create_font(classicrequest(key));
    const FontEntry& entry = fonttable[fontrow(key.font)];
    return plat::create_font({.height = -key.height,
                              .width = key.width,
                              .escapement = escapement(key.direction),
                              .orientation = (key.direction & 1) * 900,
                              .weight = entry.weight,
                              .pitch_and_family = entry.pitchandfamily,
                              .face = entry.face});
  });
  if (!selected) lib.grapherror = grNoLoadMem;
  return selected;
}

}  // namespace bgi

using namespace bgi;

void settextstyle(int fontnumber, int textdirection, int size) {
  lib.text.direction = textdirection;
  lib.text.font = fontnumber;
  lib.text.charsize = size > 10 ? 10 : size;
  lib.text.textalignstate = 0;
}

void setusercharsize(int xmult, int xdiv, int ymult, int ydiv) {
  if (xmult <= 0 || xdiv <= 0 || ymult <= 0 || ydiv <= 0) {
    lib.grapherror = grError;
    return;
  }
  lib.text.multx = xmult;
  lib.text.divx = xdiv;
  lib.text.multy = ymult;
  lib.text.divy = ydiv;
}

void gettextsettings(textsettingstype* texttypeinfo) {
  if (texttypeinfo == nullptr) {
    lib.grapherror = grError;
    return;
  }
  *texttypeinfo = {lib.text.font, lib.text.direction, lib.text.charsize, lib.text.horiz,
                   lib.text.vert};
}
