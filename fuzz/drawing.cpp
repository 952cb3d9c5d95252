// Fuzz target: the drawing interface of graphics.h with any arguments, among window
// events, on the headless backend.
//
// The input is a program: each operation is a byte choosing a call of graphics.h
// (figures, text, fills, colours, viewports, write modes, line styles, pages, images in
// memory, mouse and key queries) and the bytes after it its arguments, drawn from
// small numbers, the edges of int and anything at all. Window events (resize, minimise,
// restore, expose, keys, pointer moves and clicks) reach the backend through a script
// source in this process, and the target waits until the library has taken them.
//
// Checked for each input:
//   - no sanitizer report, no crash;
//   - every call ends within a budget of processor time set by the pixels it can
//     touch: 1 s plus 10 us per pixel of the screen (a page), hundreds of times what
//     any call needs (the slowest of the corpus takes 5 ms) and more than a loaded
//     machine makes of one (a call of a fraction of a millisecond was once counted
//     half a second), so a call whose work follows its arguments (a radius of 2^30) in
//     place of the pixels drawn is caught without flaky timing;
//   - the window holds the pixels of the page it shows, wherever both have them, after
//     each call once the library has taken every event (the window shows the visual
//     page 1:1).
// The library's state is reset between inputs by closegraph and initwindow (or the
// classic three-argument initgraph, which opens the classic screen with its own rules of
// drawing), which set every drawing setting to its default, with keys and clicks left
// over taken first, so inputs run in one process; scripts/fuzz.sh runs it with -fork as
// well.
#include <time.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_budget.h"
#include "fuzz_feed.h"
#include "fuzz_input.h"
#include "fuzz_window.h"
#include "graphics.h"
#include "inspect.h"   // the pages
#include "internal.h"  // plat::the_backend: the window surface

namespace inspect = bgi::inspect;

namespace {

constexpr int screen_width = 320, screen_height = 240;
constexpr long screen_pixels = long{screen_width} * screen_height;

fuzz::Feed* feed = nullptr;

// ---- the checks ---------------------------------------------------------------------

[[noreturn]] void fault(const char* what, int op) {
  std::fprintf(stderr, "drawing: %s (operation %d)\n", what, op);
  std::abort();
}

double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// The window holds the pixels of the visual page wherever both have them.
void check_window_shows_page(int op) {
  if (const auto at = fuzz::window_differs_from_page()) {
    const auto [x, y] = *at;
    const plat::Bitmap* page = inspect::pages().pagebitmaps[inspect::pages().visualpage];
    const plat::backend::Surface surface =
        plat::the_backend().surface(inspect::window().window->number);
    std::fprintf(stderr, "drawing: window pixel (%d, %d) is %06X, the page's %06X\n", x, y,
                 surface.pixels[y * surface.stride + x] & 0xFFFFFF,
                 page->pixels[y * page->width + x] & 0xFFFFFF);
    fault("the window does not show its page", op);
  }
}

// ---- the calls ----------------------------------------------------------------------

// An image buffer as large as the screen's imagesize, and a second for crafted images.
std::vector<std::uint32_t> image(2 + screen_pixels), crafted(2 + screen_pixels);

// A handler draws where the event was, inside the call that handled it: the window and
// the page must agree after that too.
void mouse_handler(int x, int y) { putpixel(x, y, x ^ y); }

using fuzz::Input;

// What a text call may take by right: each of its glyphs rendered whole at the largest
// size, max_font_pixels high and up to four times as wide (and each glyph's spans), 5 MiB
// a byte of the text, which the font keeps for the life of the process; and 0.2 s a
// byte to render them (a glyph of the classic screen's bitmap font at that size takes
// 40 ms here). A font made for a large user size (setusercharsize) is that large,
// wherever the text lies.
double call_seconds_allowed = 0;  // the call's own, beyond what its pixels allow
void allow_glyphs(const std::string& text) {
  const double n = static_cast<double>(text.size());
  fuzz::BudgetedInput::allow(5 * n, 0.2 * n);
  call_seconds_allowed += 0.2 * n;
}

void window_event(Input& in) {
  switch (in.byte() % 12) {
    case 0:
      feed->push("resize " + std::to_string(in.byte() * 2) + " " + std::to_string(in.byte() * 2));
      break;
    case 1:
      feed->push("minimize");
      break;
    case 2:
      feed->push("restore");
      break;
    case 3:
      feed->push("expose");
      break;
    case 4:
      feed->push("key #" + std::to_string(in.byte()));
      break;
    case 5:
      feed->push(in.byte() & 1 ? "key Left" : "key F5");
      break;
    case 6:
      feed->push("move " + std::to_string(in.any()) + " " + std::to_string(in.any()));
      break;
    case 7:
      feed->push("click " + std::to_string(in.any() & 511) + " " + std::to_string(in.any() & 511) +
                 (in.byte() & 1 ? " right" : ""));
      break;
    case 8:
      feed->push("press " + std::to_string(in.byte()) + " " + std::to_string(in.byte()) +
                 " middle");
      break;
    case 9:
      feed->push("release " + std::to_string(in.byte()) + " " + std::to_string(in.byte()) +
                 " middle");
      break;
    case 10:
      feed->push("dblclick " + std::to_string(in.byte()) + " " + std::to_string(in.byte()));
      break;
    default:
      feed->push("wait " + std::to_string(in.byte()));
      break;
  }
}

void points(Input& in, int* xy, int& n) {
  n = in.byte() % 12;
  for (int i = 0; i < 2 * n; ++i) xy[i] = in.any();
}

using fuzz::mouse_kind;
using fuzz::mouse_kinds;

// One call; true when it queued window events.
bool call(Input& in) {
  int xy[24], n = 0;
  const int which = in.byte() % 48;
  static const bool show = std::getenv("FUZZ_SHOW") != nullptr;
  if (show) std::fprintf(stderr, "call %d\n", which);
  switch (which) {
    case 0: {
      int x = in.any(), y = in.any();
      putpixel(x, y, in.colour());
      break;
    }
    case 1: {
      int a = in.any(), b = in.any(), c = in.any();
      line(a, b, c, in.any());
      break;
    }
    case 2: {
      int a = in.any(), b = in.any(), c = in.any();
      rectangle(a, b, c, in.any());
      break;
    }
    case 3: {
      int a = in.any(), b = in.any(), c = in.any();
      bar(a, b, c, in.any());
      break;
    }
    case 4: {
      int a = in.any(), b = in.any(), c = in.any(), d = in.any(), e = in.any();
      bar3d(a, b, c, d, e, in.byte() & 1);
      break;
    }
    case 5: {
      int x = in.any(), y = in.any();
      circle(x, y, in.any());
      break;
    }
    case 6: {
      int x = in.any(), y = in.any(), s = in.any(), e = in.any();
      arc(x, y, s, e, in.any());
      break;
    }
    case 7: {
      int x = in.any(), y = in.any(), s = in.any(), e = in.any(), rx = in.any();
      ellipse(x, y, s, e, rx, in.any());
      break;
    }
    case 8: {
      int x = in.any(), y = in.any(), rx = in.any();
      fillellipse(x, y, rx, in.any());
      break;
    }
    case 9: {
      int x = in.any(), y = in.any(), s = in.any(), e = in.any();
      pieslice(x, y, s, e, in.any());
      break;
    }
    case 10: {
      int x = in.any(), y = in.any(), s = in.any(), e = in.any(), rx = in.any();
      sector(x, y, s, e, rx, in.any());
      break;
    }
    case 11:
      points(in, xy, n);
      drawpoly(in.byte() & 1 ? n : -n, xy);
      break;
    case 12:
      points(in, xy, n);
      fillpoly(n, xy);
      break;
    case 13: {
      int x = in.any(), y = in.any(), c = in.colour();
      if (show) std::fprintf(stderr, "floodfill(%d, %d, %d)\n", x, y, c);
      floodfill(x, y, c);
      break;
    }
    case 14: {
      int x = in.any();
      int y = in.any();
      switch (in.byte() % 4) {
        case 0:
          moveto(x, y);
          break;
        case 1:
          moverel(x, y);
          break;
        case 2:
          lineto(x, y);
          break;
        default:
          linerel(x, y);
      }
      break;
    }
    case 15: {
      int x = in.any(), y = in.any();
      const std::string t = in.text();
      allow_glyphs(t);
      outtextxy(x, y, t.c_str());
      break;
    }
    case 16: {
      const std::string t = in.text();
      allow_glyphs(t);
      outtext(t.c_str());
      break;
    }
    case 17: {
      int f = in.small(11), d = in.small(3);
      settextstyle(f, d, in.small(12));
      break;
    }
    case 18: {
      int h = in.small(4);
      settextjustify(h, in.small(4));
      break;
    }
    case 19: {
      int a = in.any(), b = in.any(), c = in.any();
      setusercharsize(a, b, c, in.any());
      break;
    }
    case 20: {
      std::string t = in.text();
      allow_glyphs(t);
      (void)textwidth(t.c_str());
      (void)textheight(t.c_str());
      break;
    }
    case 21:
      setcolor(in.colour());
      break;
    case 22: {
      int c = in.colour();
      if (show) std::fprintf(stderr, "setbkcolor(%d)\n", c);
      setbkcolor(c);
      break;
    }
    case 23: {
      int p = in.small(13), c = in.colour();
      if (show) std::fprintf(stderr, "setfillstyle(%d, %d)\n", p, c);
      setfillstyle(p, c);
      break;
    }
    case 24: {
      char pattern[8];
      for (char& c : pattern) c = static_cast<char>(in.byte());
      setfillpattern(pattern, in.colour());
      break;
    }
    case 25: {
      int s = in.small(5);
      unsigned pat = static_cast<unsigned>(in.u16());
      setlinestyle(s, pat, in.byte() < 200 ? 1 + in.byte() % 4 : in.any());
      break;
    }
    case 26:
      setwritemode(in.small(2));
      break;
    case 27: {
      int a = in.any(), b = in.any(), c = in.any(), d = in.any();
      setviewport(a, b, c, d, in.byte() & 1);
      break;
    }
    case 28:
      clearviewport();
      break;
    case 29:
      cleardevice();
      break;
    case 30: {
      int c = in.small(16), v = in.colour();
      if (show) std::fprintf(stderr, "setpalette(%d, %d)\n", c, v);
      setpalette(c, v);
      break;
    }
    case 31: {
      int c = in.small(16), r = in.any(), g = in.any();
      setrgbpalette(c, r, g, in.any());
      break;
    }
    case 32: {
      palettetype p;
      getpalette(&p);
      p.size = in.byte();
      for (signed char& c : p.colors)
        c = static_cast<signed char>(in.byte() < 200 ? in.byte() % 64 : in.byte());
      setallpalette(&p);
      break;
    }
    case 33:
      setactivepage(in.small(4));
      break;
    case 34:
      setvisualpage(in.small(4));
      break;
    case 35:
      swapbuffers();
      break;
    case 36: {
      int a = in.any(), b = in.any(), c = in.any(), d = in.any();
      const unsigned bytes = imagesize(a, b, c, d);
      if (bytes != 0 && bytes <= image.size() * sizeof image[0]) {
        getimage(a, b, c, d, image.data());
        int x = in.any(), y = in.any();
        putimage(x, y, image.data(), in.small(5));
      }
      break;
    }
    case 37: {  // an image made by hand: any width and height that its buffer holds
      int w = in.byte() % 40 - 2, h = in.byte() % 40 - 2;
      crafted[0] = static_cast<std::uint32_t>(w);
      crafted[1] = static_cast<std::uint32_t>(h);
      for (int i = 0; i < 64; ++i) crafted[2 + (in.byte() * 37 + i) % 1600] = in.u32();
      int x = in.any(), y = in.any();
      putimage(x, y, crafted.data(), in.small(5));
      break;
    }
    case 38: {
      int x = in.any();
      (void)getpixel(x, in.any());
      break;
    }
    case 39:
      graphdefaults();
      break;
    case 40: {
      viewporttype v;
      getviewsettings(&v);
      arccoordstype a;
      getarccoords(&a);
      char pattern[8];
      getfillpattern(pattern);
      linesettingstype l;
      getlinesettings(&l);
      textsettingstype t;
      gettextsettings(&t);
      fillsettingstype f;
      getfillsettings(&f);
      (void)getmaxx();
      (void)getmaxy();
      (void)getx();
      (void)gety();
      (void)getcolor();
      (void)getbkcolor();
      (void)graphresult();
      (void)getactivepage();
      (void)getvisualpage();
      break;
    }
    case 41: {
      int a = in.any();
      setaspectratio(a, in.any());
      int x, y;
      getaspectratio(&x, &y);
      break;
    }
    case 42: {
      int kind = mouse_kind(in);
      int x, y;
      switch (in.byte() % 5) {
        case 0:
          (void)ismouseclick(kind);
          break;
        case 1:
          getmouseclick(kind, x, y);
          break;
        case 2:
          clearmouseclick(kind);
          break;
        case 3:
          registermousehandler(kind, in.byte() & 1 ? mouse_handler : nullptr);
          break;
        default:
          (void)mousex();
          (void)mousey();
      }
      break;
    }
    case 43:
      if (kbhit()) (void)getch();
      break;
    case 44:
      delay(in.byte() % 20);
      break;
    default:
      window_event(in);
      return true;
  }
  return false;
}

// Back to a fresh window, with nothing left over from the input before: a window of the
// input's size, or now and then the classic screen (docs/profiles.md) in one of its
// modes, whose rules of drawing are its own.
void reset(Input& in) {
  closegraph();
  // The user size factors outlast every opening (a program's stay set): back to unset,
  // so that an input draws its text as it does alone.
  bgi::inspect::setuserfactors(0, 0, 0, 0);
  const int w = 1 + in.byte() % 160 * 2, h = 1 + in.byte() % 120 * 2;
  const std::uint8_t flags = in.byte();
  if (flags & 2) {
    static constexpr int modes[][2] = {{CGA, 0}, {CGA, 4}, {MCGA, 3},   {ATT400, 2},
                                       {VGA, 0}, {EGA, 0}, {DETECT, 0}, {HERCMONO, 0}};
    int driver = modes[w % 8][0], mode = modes[w % 8][1];
    initgraph(&driver, &mode, "");
  } else {
    initwindow(w, h, "fuzz", 0, 0, flags & 1, false);
  }
  for (int kind : mouse_kinds) {
    clearmouseclick(kind);
    registermousehandler(kind, nullptr);
  }
  while (kbhit()) (void)getch();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::set_budget("drawing", 5, 32);
  fuzz::use_headless_backend("320x240");
  feed = &fuzz::Feed::provide();
  initwindow(screen_width, screen_height, "fuzz", 0, 0, false, false);
  // The first use of each font finds and opens its face: not a drawing call's work.
  for (int font = DEFAULT_FONT; font <= BOLD_FONT; ++font) {
    settextstyle(font, HORIZ_DIR, 4);
    outtextxy(10, 10, "Warm");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::BudgetedInput budget;
  Input in(data, size);
  reset(in);
  bool events = false;
  for (int op = 0; in.more() && op < 400; ++op) {
    const double start = cpu_seconds();
    call_seconds_allowed = 0;
    events = call(in) || events;
    const double spent = cpu_seconds() - start;
    if (spent > 1 + 10e-6 * screen_pixels + call_seconds_allowed) {
      std::fprintf(stderr, "drawing: %.3f s of processor time\n", spent);
      fault("a call took far longer than the pixels it can touch allow", op);
    }
    if (events) {
      feed->take_events();
      events = false;
    }
    check_window_shows_page(op);
  }
  feed->take_events();
  return 0;
}
