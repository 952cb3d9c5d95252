// Text output: the justification (settextjustify) with its tables and alignment rule
// (centre across the string at the middle of the text's box), outtextxy and outtext,
// and the measures of a string's box (textwidth, textheight).
#include <climits>
#include <cstring>

#include "colour.h"
#include "graphics.h"
#include "platform/text.h"
#include "text.h"
#include "window.h"

namespace bgi {

namespace {

// Text-alignment flags by justification.
constexpr unsigned horiztable[3] = {plat::ta_left, plat::ta_center, plat::ta_right};
constexpr unsigned verttable[3] = {plat::ta_bottom, plat::ta_baseline, plat::ta_top};

// A justification outside 0..2 counts as 0.
unsigned justify(const unsigned (&table)[3], int index) {
  return index >= 0 && index < 3 ? table[index] : table[0];
}

// Direction 0 takes horiz from the horizontal table and vert from the vertical one;
// any other direction swaps the tables.
unsigned textalignment() {
  if (lib.cur->text.direction == HORIZ_DIR)
    return justify(horiztable, lib.cur->text.horiz) | justify(verttable, lib.cur->text.vert);
  return justify(horiztable, lib.cur->text.vert) | justify(verttable, lib.cur->text.horiz);
}

// An offset limited to the int range, as far off as the page can tell.
int shifted(int at, long long by) {
  const long long v = at + by;
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// Centre across the string, which the vertical table gives as the baseline, is the
// middle of the box that textheight measures: the reference point moves from the
// baseline by ascent - height / 2 toward the characters' bottoms, turned with the text,
// so the box's edge lies height / 2 before the point as the centre along the string
// does with width / 2.
void centreacross(int& x, int& y) {
  const int across =
      lib.cur->text.direction == HORIZ_DIR ? lib.cur->text.vert : lib.cur->text.horiz;
  plat::TextMetrics metrics;
  if (across != CENTER_TEXT || lib.cur->window.pagedc == nullptr ||
      !plat::get_text_metrics(lib.cur->window.pagedc, &metrics))
    return;
  const long long shift = metrics.ascent - metrics.height / 2;
  // The turn is a whole number of quarters: the direction times 900 tenths of a degree.
  const int quarter = (escapement(lib.cur->text.direction) % 3600 + 3600) % 3600 / 900;
  constexpr int cosine[4] = {1, 0, -1, 0}, sine[4] = {0, 1, 0, -1};
  x = shifted(x, shift * sine[quarter]);
  y = shifted(y, shift * cosine[quarter]);
}

// The box outtextxy would fill for this string in the current text settings: its
// length along the string by its height across it. Measured in the page DC, where
// text is drawn first; 0 by 0 (and grNoInitGraph) while there is no window to draw in.
plat::TextSize textbox(const char* text) {
  plat::TextSize size;
  if (text == nullptr) return size;
  if (lib.cur->window.pagedc == nullptr) {
    lib.grapherror = grNoInitGraph;
    return size;
  }
  if (!selecttextfont()) return size;
  const std::size_t bytes = std::strlen(text);
  const int length = bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
  if (!plat::get_text_extent(lib.cur->window.pagedc, text, length, &size)) {
    if (plat::last_error() == plat::Error::out_of_memory) lib.grapherror = grNoLoadMem;
    return plat::TextSize{};
  }
  return size;
}

// outtextxy's steps: the alignment, the font, the colour, the text into both DCs; false
// (grNoLoadMem) when the font or a glyph cannot be made, and then nothing is drawn.
bool textout(int x, int y, const char* text) {
  if (text == nullptr) return false;
  if (lib.cur->text.textalignstate != 2) {
    lib.cur->text.textalignstate = 2;
    const unsigned alignment = textalignment();
    applyboth([&](plat::Dc* dc) { plat::set_text_align(dc, alignment); });
  }
  if (!selecttextfont()) return false;
  centreacross(x, y);
  applytextcolor();
  const std::size_t bytes = std::strlen(text);
  const int length = bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
  // The page first: text that it cannot take (a glyph without memory) goes nowhere.
  bool drawn = true;
  drawboth([&](plat::Dc* dc) { drawn = drawn && plat::text_out(dc, x, y, text, length); });
  if (!drawn) lib.grapherror = grNoLoadMem;
  return drawn;
}

}  // namespace

}  // namespace bgi

using namespace bgi;

void outtextxy(int x, int y, const char* text) { textout(x, y, text); }

void outtext(const char* text) {
  if (text == nullptr || !textout(lib.cur->drawing.cpx, lib.cur->drawing.cpy, text)) return;
  if (lib.cur->text.direction != HORIZ_DIR || lib.cur->text.horiz != LEFT_TEXT) return;
  const long long x = static_cast<long long>(lib.cur->drawing.cpx) + textwidth(text);
  lib.cur->drawing.cpx = x > INT_MAX ? INT_MAX : static_cast<int>(x);
}

void settextjustify(int horizontal, int vertical) {
  const auto valid = [](int j) { return j >= LEFT_TEXT && j <= RIGHT_TEXT; };
  if (!valid(horizontal) || !valid(vertical)) {
    lib.grapherror = grError;
    return;
  }
  lib.cur->text.horiz = horizontal;
  lib.cur->text.vert = vertical;
  lib.cur->text.textalignstate = 0;
}

int textwidth(const char* text) { return textbox(text).width; }

int textheight(const char* text) { return textbox(text).height; }
