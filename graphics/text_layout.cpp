// Text layout: the justification (settextjustify), the user character size
// (setusercharsize), the text settings as a program reads them (gettextsettings), the
// measures of a string's box (textwidth, textheight) and outtext, which draws at the
// current position and moves it past horizontal left-justified text.
#include <climits>
#include <cstring>

#include "graphics.h"
#include "platform/text.h"
#include "state.h"

namespace bgi {

namespace {

// The box outtextxy would fill for this string in the current text settings: its
// length along the string by its height across it. Measured in the page DC, where
// text is drawn first; 0 by 0 (and grNoInitGraph) while there is no window to draw in.
plat::TextSize textbox(const char* text) {
  plat::TextSize size;
  if (text == nullptr) return size;
  if (pagedc == nullptr) {
    grapherror = grNoInitGraph;
    return size;
  }
  if (!selecttextfont()) return size;
  const std::size_t bytes = std::strlen(text);
  const int length = bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
  if (!plat::get_text_extent(pagedc, text, length, &size)) {
    if (plat::last_error() == plat::Error::out_of_memory) grapherror = grNoLoadMem;
    return plat::TextSize{};
  }
  return size;
}

}  // namespace

}  // namespace bgi

using namespace bgi;

void settextjustify(int horizontal, int vertical) {
  const auto valid = [](int j) { return j >= LEFT_TEXT && j <= RIGHT_TEXT; };
  if (!valid(horizontal) || !valid(vertical)) {
    grapherror = grError;
    return;
  }
  horiz = horizontal;
  vert = vertical;
  textalignstate = 0;
}

void gettextsettings(textsettingstype* texttypeinfo) {
  if (texttypeinfo == nullptr) {
    grapherror = grError;
    return;
  }
  *texttypeinfo = {font, direction, charsize, horiz, vert};
}

void setusercharsize(int xmult, int xdiv, int ymult, int ydiv) {
  if (xmult <= 0 || xdiv <= 0 || ymult <= 0 || ydiv <= 0) {
    grapherror = grError;
    return;
  }
  multx = xmult;
  divx = xdiv;
  multy = ymult;
  divy = ydiv;
}

int textwidth(const char* text) { return textbox(text).width; }

int textheight(const char* text) { return textbox(text).height; }

void outtext(const char* text) {
  if (text == nullptr || !textout(cpx, cpy, text)) return;
  if (direction != HORIZ_DIR || horiz != LEFT_TEXT) return;
  const long long x = static_cast<long long>(cpx) + textwidth(text);
  cpx = x > INT_MAX ? INT_MAX : static_cast<int>(x);
}
