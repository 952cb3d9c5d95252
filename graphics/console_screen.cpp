// The classic screen's text layer: cells 8 pixels wide and 16, 14 or 8 high (by the
// screen's height, as the classic screen's text modes had them), drawn with the
// console font of that height in the text attribute's colour on its background,
// cleared and scrolled a row of cells at a time; made when the classic screen opens,
// with standard output and input on it (BGI_CONSOLE), and gone when it closes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "colour.h"
#include "console.h"
#include "drawing.h"
#include "font_table.h"
#include "graphics.h"
#include "platform/text.h"
#include "window.h"

namespace bgi {

namespace {

// BGI_CONSOLE=screen or terminal; unset or empty is screen.
bool readconsolesetting() {
  const char* value = std::getenv("BGI_CONSOLE");
  if (value == nullptr || *value == '\0' || std::strcmp(value, "screen") == 0) return true;
  if (std::strcmp(value, "terminal") == 0) return false;
  std::fprintf(stderr, "BGI_CONSOLE=%s: expected screen or terminal\n", value);
  std::exit(plat::exit_bad_setting);
}

// Before main, BGI_CONSOLE is read: a bad value ends the program before it opens its
// window.
struct ConsoleStart {
  bool onscreen = readconsolesetting();
} consolestart;

constexpr int cellwidth = 8;

// The cells of a screen this high: 16 rows from 400 lines up (30 rows of cells at 480),
// 14 from 340 (25 rows at 350), else 8 (25 rows at 200).
int cellindex(int height) { return height >= 400 ? 2 : height >= 340 ? 1 : 0; }

plat::Font* cellfont() {
  const int index = cellindex(lib.cur->window.windowheight);
  plat::Font*& font = lib.console.cellfonts[index];
  if (font == nullptr)
    font = plat::create_font(
        {.face = {}, .kind = plat::FontKind::bitmap, .file = cellfontfiles[index], .scale = 1});
  return font;
}

// Draws `length` bytes at the pixel (x, y) in the cell font, the attribute's colour on
// its background, leaving the page's text state as the program had it.
void drawcells(int x, int y, const char* bytes, int length) {
  plat::Font* font = cellfont();
  if (font == nullptr) return;
  const int attribute = lib.console.attribute;
  withoutviewport([&] {
    drawboth([&](plat::Dc* dc) {
      plat::Object* oldfont = plat::select_object(dc, font);
      const unsigned oldalign = plat::set_text_align(dc, plat::ta_left | plat::ta_top);
      const plat::Colour oldtext = plat::set_text_color(dc, colourref(attribute & 15));
      const plat::Colour oldbk = plat::set_bk_color(dc, colourref((attribute >> 4) & 7));
      const plat::BkMode oldmode = plat::set_bk_mode(dc, plat::BkMode::opaque);
      plat::text_out(dc, x, y, bytes, length);
      plat::set_bk_mode(dc, oldmode);
      plat::set_bk_color(dc, oldbk);
      plat::set_text_color(dc, oldtext);
      plat::set_text_align(dc, oldalign);
      if (oldfont != nullptr) plat::select_object(dc, oldfont);
    });
  });
}

}  // namespace

bool stdioonscreen() { return consolestart.onscreen; }

void consolewindowopened() {
  ConsoleState& console = lib.console;
  // A window of this library's own opened beside the classic screen leaves the text
  // layer with the classic screen; one opened in its place ends it.
  if (!classicscreen() || !stdioonscreen()) {
    if (console.screenslot == lib.cur) consolewindowclosed();
    return;
  }
  console.screenslot = lib.cur;
  console.cellheight = cellheights[cellindex(lib.cur->window.windowheight)];
  const int columns = lib.cur->window.windowwidth / cellwidth;
  const int rows = lib.cur->window.windowheight / console.cellheight;
  console.screen = TextScreen{columns, rows, 1, 1, columns, rows, 1, 1};
  console.screenopen = columns > 0 && rows > 0;
  if (console.screenopen) capturestdio();
}

void consolewindowclosed() {
  if (!lib.console.screenopen || lib.console.screenslot != lib.cur) return;
  lib.console.screenopen = false;
  lib.console.screenslot = nullptr;
  releasestdio();
}

void screenput(int x, int y, unsigned char c) {
  const char byte = static_cast<char>(c);
  drawcells((x - 1) * cellwidth, (y - 1) * lib.console.cellheight, &byte, 1);
}

// Rows of blanks, a chunk of cells at a time.
void screenclear(int left, int top, int right, int bottom) {
  static constexpr char blanks[64] = {
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; x += 64) {
      const int count = right - x + 1 < 64 ? right - x + 1 : 64;
      drawcells((x - 1) * cellwidth, (y - 1) * lib.console.cellheight, blanks, count);
    }
  }
}

void screenscroll(int left, int top, int right, int bottom, int lines) {
  const int rows = bottom - top + 1;
  const int n = lines < 0 ? -lines : lines;
  if (n == 0) return;
  if (n >= rows) return screenclear(left, top, right, bottom);
  const int h = lib.console.cellheight;
  const int x = (left - 1) * cellwidth, width = (right - left + 1) * cellwidth;
  const int from = lines > 0 ? top - 1 + n : top - 1;
  const int to = lines > 0 ? top - 1 : top - 1 + n;
  withoutviewport([&] {
    drawboth([&](plat::Dc* dc) {
      plat::bit_blt(dc, x, to * h, width, (rows - n) * h, dc, x, from * h);
    });
  });
  if (lines > 0)
    screenclear(left, bottom - n + 1, right, bottom);
  else
    screenclear(left, top, right, top + n - 1);
}

}  // namespace bgi
