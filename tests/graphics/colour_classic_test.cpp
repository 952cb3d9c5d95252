// The classic colour operations through graphics.h on the headless backend: true
// colours beside colour numbers in every place a colour goes (drawing colour, fills,
// pixels, text, pens), the background colour, and the palette operations, whose
// changes reach what is drawn afterwards and nothing drawn before.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "fill_maps.h"
#include "graphics.h"
#include "inspect.h"
#include "internal.h"
#include "platform/platform.h"

namespace inspect = bgi::inspect;

namespace {

using Lines = std::vector<std::string>;
constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return plat::rgb(r, g, b); }

// One character per colour used below; '?' for any other pixel.
struct Named {
  char symbol;
  std::uint32_t rgb;
};
constexpr Named legend[] = {
    {'.', rgb(0, 0, 0)},       {'B', rgb(0, 0, 255)},   {'R', rgb(255, 0, 0)},
    {'W', rgb(255, 255, 255)}, {'g', rgb(255, 215, 0)}, {'t', rgb(10, 20, 30)},
    {'u', rgb(200, 100, 50)},
};

char symbol_of(std::uint32_t pixel) {
  for (const Named& n : legend)
    if (n.rgb == pixel) return n.symbol;
  return '?';
}

class ColourClassic : public ::testing::Test {
 protected:
  static constexpr int width = 40, height = 30;

  void SetUp() override { page_maps::open_window(width, height); }

  // The pixel at (x, y) of the page, after checking that the window holds the same.
  static std::uint32_t pixel(int x, int y) {
    const std::uint32_t page =
        inspect::window().pagebitmap->pixels[y * inspect::window().pagebitmap->width + x] &
        0x00FFFFFFu;
    const plat::raster::Target window = plat::target_of(inspect::window().windowdc);
    EXPECT_EQ(window.pixels[y * window.stride + x], page) << "window differs at " << x << ", " << y;
    return page;
  }

  static Lines shown(int x0, int y0, int w, int h) {
    Lines map;
    for (int y = y0; y < y0 + h; ++y) {
      std::string row;
      for (int x = x0; x < x0 + w; ++x) row += symbol_of(pixel(x, y));
      map.push_back(row);
    }
    return map;
  }

  // How many pixels of the w by h block at (x0, y0) hold exactly `colour`.
  static int count(int x0, int y0, int w, int h, std::uint32_t colour) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += pixel(x, y) == colour;
    return n;
  }

  static void whitebox(int x, int y, int w, int h) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(x, y, x + w, y + h);
  }
};

// ---- colour values ------------------------------------------------------------------

// Only values of exactly the form 0x04RRGGBB are true colours; every other value is a
// colour number, taken AND 63, negative ones included.
TEST(ColourValues, TrueColoursAndColourNumbers) {
  struct Case {
    int value;
    bool truecolour;
    int kept;                // the value as setcolor keeps it (getcolor)
    plat::Colour reference;  // what reaches the device contexts
  };
  const Case cases[] = {
      {0, false, 0, plat::palette_index(64)},
      {15, false, 15, plat::palette_index(79)},
      {63, false, 63, plat::palette_index(127)},
      {-1, false, 63, plat::palette_index(127)},
      {64, false, 0, plat::palette_index(64)},
      {79, false, 15, plat::palette_index(79)},
      {INT_MIN, false, 0, plat::palette_index(64)},
      {INT_MAX, false, 63, plat::palette_index(127)},
      {0x03FFFFFF, false, 63, plat::palette_index(127)},
      {0x05000007, false, 7, plat::palette_index(71)},
      {0x14000001, false, 1, plat::palette_index(65)},
      {static_cast<int>(0x84000002u), false, 2, plat::palette_index(66)},
      {COLOR(0, 0, 0), true, 0x04000000, rgb(0, 0, 0)},
      {COLOR(10, 20, 30), true, 0x040A141E, rgb(10, 20, 30)},
      {COLOR(255, 255, 255), true, 0x04FFFFFF, rgb(255, 255, 255)},
      {COLOR(0, 0, 71), true, 0x04000047, rgb(0, 0, 71)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    EXPECT_EQ(IS_RGB_COLOR(c.value) != 0, c.truecolour);
    EXPECT_EQ(IS_BGI_COLOR(c.value) != 0, !c.truecolour);
    EXPECT_EQ(inspect::istruecolour(c.value), c.truecolour);
    EXPECT_EQ(inspect::colourvalue(c.value), c.kept);
    EXPECT_EQ(inspect::colourref(c.value), c.reference);
    EXPECT_EQ(inspect::keycolour(inspect::colourkey(c.value)), c.reference);
  }
  // The macros take a true colour apart; COLOR keeps the low 8 bits of each channel.
  struct Parts {
    int value, red, green, blue;
  };
  const Parts parts[] = {
      {COLOR(1, 2, 3), 1, 2, 3},
      {COLOR(255, 128, 0), 255, 128, 0},
      {COLOR(256 + 5, -1, 300), 5, 255, 44},
  };
  for (const Parts& p : parts) {
    EXPECT_TRUE(IS_RGB_COLOR(p.value));
    EXPECT_EQ(RED_VALUE(p.value), p.red);
    EXPECT_EQ(GREEN_VALUE(p.value), p.green);
    EXPECT_EQ(BLUE_VALUE(p.value), p.blue);
  }
  // No colour number's pen key is a true colour's.
  for (int c = 0; c < 64; ++c) EXPECT_FALSE(inspect::istruecolour(inspect::colourkey(c)));
}

// Each colour value as each operation paints it, over a white box (so black shows).
TEST_F(ColourClassic, ColourValuesReachEveryOperation) {
  struct Case {
    int value;
    std::uint32_t rgb;
  };
  const Case cases[] = {
      {-1, rgb(255, 215, 0)},         {64, rgb(0, 0, 0)},
      {79, rgb(255, 255, 255)},       {BLUE, rgb(0, 0, 255)},
      {0x05000006, rgb(165, 42, 42)}, {COLOR(10, 20, 30), rgb(10, 20, 30)},
      {COLOR(0, 0, 0), rgb(0, 0, 0)}, {COLOR(200, 100, 50), rgb(200, 100, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    whitebox(0, 0, width, height);
    setcolor(c.value);
    EXPECT_EQ(getcolor(), inspect::colourvalue(c.value));
    line(1, 1, 1, 4);
    rectangle(3, 1, 6, 4);
    putpixel(8, 1, c.value);
    setfillstyle(SOLID_FILL, c.value);
    bar(10, 1, 13, 4);
    fillellipse(20, 3, 2, 2);
    circle(26, 3, 2);
    arc(26, 24, 0, 180, 2);
    pieslice(32, 3, 0, 90, 2);
    sector(32, 24, 0, 90, 2, 2);
    EXPECT_EQ(pixel(1, 2), c.rgb) << "line";
    EXPECT_EQ(pixel(3, 3), c.rgb) << "rectangle";
    EXPECT_EQ(pixel(8, 1), c.rgb) << "putpixel";
    EXPECT_EQ(pixel(12, 3), c.rgb) << "bar";
    EXPECT_EQ(pixel(20, 3), c.rgb) << "fillellipse";
    // The outlines of curves and pies: drawn in the colour, not in a neighbour of it.
    EXPECT_GT(count(23, 0, 7, 7, c.rgb), 3) << "circle";
    EXPECT_GT(count(23, 21, 7, 5, c.rgb), 3) << "arc";
    EXPECT_GT(count(31, 0, 5, 5, c.rgb), 3) << "pieslice";
    EXPECT_GT(count(31, 21, 5, 5, c.rgb), 3) << "sector";
    EXPECT_EQ(inspect::colour().fillcolor, inspect::colourvalue(c.value));
    // Text: the DCs' text colour, and the fully inked pixels of the glyphs.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    outtextxy(0, 10, "M");
    EXPECT_EQ(inspect::window().windowdc->text_colour, inspect::colourref(c.value));
    EXPECT_EQ(inspect::window().pagedc->text_colour, inspect::colourref(c.value));
    EXPECT_GT(count(0, 10, 16, 16, c.rgb), 8) << "text";
  }
}

TEST_F(ColourClassic, TrueColourPatternsAndPens) {
  // A pattern fill in a true colour: its clear bits in the background colour.
  setfillstyle(INTERLEAVE_FILL, COLOR(200, 100, 50));
  bar(0, 0, 6, 3);
  EXPECT_EQ(shown(0, 0, 7, 4), (Lines{".u.u.u.", "u.u.u..", ".u.u.u.", "......."}));

  // A true colour's pen is not the pen of the colour number whose palette entry has the
  // same low bits (colour 7 is entry 71, and COLOR(0, 0, 71) is no colour 7).
  setcolor(LIGHTGRAY);
  line(0, 5, 4, 5);
  const long pens = plat::counters().created_of(plat::ObjectKind::pen);
  setcolor(COLOR(0, 0, 71));
  line(0, 6, 4, 6);
  EXPECT_EQ(pixel(0, 5), rgb(211, 211, 211));
  EXPECT_EQ(pixel(0, 6), rgb(0, 0, 71));
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::pen) - pens, 1);
  // The same true colour again makes no pen: it is kept like any other.
  setcolor(LIGHTGRAY);
  line(0, 7, 4, 7);
  setcolor(COLOR(0, 0, 71));
  line(0, 8, 4, 8);
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::pen) - pens, 1);
  EXPECT_EQ(pixel(0, 8), rgb(0, 0, 71));
}

// ---- the background colour -----------------------------------------------------------

TEST_F(ColourClassic, BackgroundColour) {
  EXPECT_EQ(getbkcolor(), BLACK);
  struct Case {
    int value;
    int kept;
    std::uint32_t rgb;
  };
  const Case cases[] = {
      {BLUE, BLUE, rgb(0, 0, 255)},      {-1, 63, rgb(255, 215, 0)},
      {64, BLACK, rgb(0, 0, 0)},         {COLOR(10, 20, 30), COLOR(10, 20, 30), rgb(10, 20, 30)},
      {0x05000004, RED, rgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    putpixel(30, 20, WHITE);
    setbkcolor(c.value);
    EXPECT_EQ(getbkcolor(), c.kept);
    EXPECT_EQ(inspect::window().windowdc->bk_colour, inspect::colourref(c.kept));
    EXPECT_EQ(inspect::window().pagedc->bk_colour, inspect::colourref(c.kept));
    // Nothing drawn before changes.
    EXPECT_EQ(pixel(30, 20), rgb(255, 255, 255));
    // cleardevice clears to it; the clear bits of patterns and the box behind text are
    // painted in it.
    cleardevice();
    EXPECT_EQ(pixel(width - 1, height - 1), c.rgb);
    setfillstyle(LTSLASH_FILL, WHITE);
    bar(0, 0, 8, 3);
    const char b = symbol_of(c.rgb);
    auto row = [b](int ink) {
      std::string r(9, b);
      if (ink >= 0) r[ink] = 'W';
      return r;
    };
    EXPECT_EQ(shown(0, 0, 9, 4), (Lines{row(7), row(6), row(5), row(-1)}));
    setcolor(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    outtextxy(0, 10, "-");
    EXPECT_EQ(pixel(0, 10), c.rgb) << "text box";
    EXPECT_GT(count(0, 10, 16, 16, rgb(255, 255, 255)), 0) << "the dash";
  }
}

TEST_F(ColourClassic, BackgroundBrushMadeOnlyForANewColour) {
  const long brushes = plat::counters().created_of(plat::ObjectKind::brush);
  setbkcolor(BLACK);  // the colour in force: nothing made
  setbkcolor(64);
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::brush), brushes);
  setbkcolor(BLUE);
  setbkcolor(BLUE + 64);
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::brush) - brushes, 1);
  setbkcolor(COLOR(1, 2, 3));
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::brush) - brushes, 2);
  // The brush it replaces goes.
  EXPECT_EQ(plat::counters().deleted_of(plat::ObjectKind::brush), 2);
  // graphdefaults brings background colour 0 back, in the brush and both DCs.
  graphdefaults();
  EXPECT_EQ(getbkcolor(), BLACK);
  EXPECT_EQ(inspect::window().windowdc->bk_colour, plat::palette_index(64));
  EXPECT_EQ(inspect::window().pagedc->bk_colour, plat::palette_index(64));
  cleardevice();
  EXPECT_EQ(pixel(0, 0), rgb(0, 0, 0));
  // ... and a program that never changed it sees no call at all.
  const long made = plat::counters().created_of(plat::ObjectKind::brush);
  const long bksets = plat::counters().background_colour_sets;
  graphdefaults();
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::brush), made);
  EXPECT_EQ(plat::counters().background_colour_sets, bksets);
}

// ---- the palette ----------------------------------------------------------------------

// Each step changes the palette, then colour `drawn` is painted at a new column: the
// column shows `shows`, and every column painted before keeps its colour.
TEST_F(ColourClassic, PaletteChangesReachLaterDrawingOnly) {
  struct Step {
    const char* name;
    void (*change)();
    int drawn;
    std::uint32_t shows;
    int error;  // grapherror afterwards
  };
  const Step steps[] = {
      {"the default colour 1", [] {}, BLUE, rgb(0, 0, 255), grOk},
      {"setpalette(1, RED)", [] { setpalette(1, RED); }, BLUE, rgb(255, 0, 0), grOk},
      {"a colour number AND 63", [] { setpalette(1, 64 + 6); }, BLUE, rgb(165, 42, 42), grOk},
      {"a negative colour", [] { setpalette(1, -1); }, BLUE, rgb(255, 215, 0), grOk},
      {"a true colour", [] { setpalette(1, COLOR(10, 20, 30)); }, BLUE, rgb(10, 20, 30), grOk},
      {"colour 40 of 64", [] { setpalette(40, WHITE); }, 40, rgb(255, 255, 255), grOk},
      {"setrgbpalette", [] { setrgbpalette(2, 200, 100, 50); }, GREEN, rgb(200, 100, 50), grOk},
      {"setrgbpalette keeps 8 bits a channel",
       [] { setrgbpalette(2, 256 + 10, 20 - 256, 30 + 512); }, GREEN, rgb(10, 20, 30), grOk},
      {"a colour number names its entry AND 63", [] {}, GREEN + 64, rgb(10, 20, 30), grOk},
      {"true colours are no palette entries", [] { setpalette(4, BLUE); }, COLOR(255, 0, 0),
       rgb(255, 0, 0), grOk},
      {"setpalette(-1, ...) changes nothing", [] { setpalette(-1, RED); }, 63, rgb(255, 215, 0),
       grError},
      {"setpalette(64, ...) changes nothing", [] { setpalette(64, RED); }, BLACK, rgb(0, 0, 0),
       grError},
      {"setrgbpalette(64, ...) changes nothing", [] { setrgbpalette(64, 255, 0, 0); }, BLACK,
       rgb(0, 0, 0), grError},
      {"nor does setrgbpalette(INT_MIN, ...)", [] { setrgbpalette(INT_MIN, 255, 0, 0); }, BLACK,
       rgb(0, 0, 0), grError},
  };
  std::vector<std::uint32_t> before;
  int x = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    graphresult();
    s.change();
    EXPECT_EQ(graphresult(), s.error);
    putpixel(x, 0, s.drawn);
    EXPECT_EQ(pixel(x, 0), s.shows);
    before.push_back(s.shows);
    for (int b = 0; b <= x; ++b) EXPECT_EQ(pixel(b, 0), before[b]) << "column " << b;
    ++x;
  }
}

// A palette change reaches every way a colour number is drawn: kept pens, fills,
// text, and the background (colour 0 is the background colour until setbkcolor).
TEST_F(ColourClassic, PaletteChangesReachPensFillsTextAndBackground) {
  setcolor(BLUE);
  line(0, 0, 4, 0);  // the pen of colour 1 is made and kept
  setfillstyle(SOLID_FILL, GREEN);
  bar(0, 2, 4, 3);
  setpalette(BLUE, YELLOW);
  setrgbpalette(GREEN, 200, 100, 50);
  setpalette(BLACK, WHITE);
  const long pens = plat::counters().created_of(plat::ObjectKind::pen);
  line(0, 1, 4, 1);
  bar(0, 3, 4, 4);
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::pen), pens);
  EXPECT_EQ(pixel(0, 0), rgb(0, 0, 255));
  EXPECT_EQ(pixel(0, 1), rgb(255, 255, 0));
  EXPECT_EQ(pixel(0, 2), rgb(0, 255, 0));
  EXPECT_EQ(pixel(0, 3), rgb(200, 100, 50));
  EXPECT_EQ(pixel(10, 10), rgb(0, 0, 0)) << "the cleared page keeps its colour";
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  outtextxy(0, 10, "M");
  EXPECT_GT(count(0, 10, 16, 16, rgb(255, 255, 0)), 8) << "text in colour 1";
  cleardevice();
  EXPECT_EQ(pixel(0, 0), rgb(255, 255, 255)) << "the background is colour 0";
  // A true colour background is no palette entry.
  setbkcolor(COLOR(10, 20, 30));
  setpalette(BLACK, RED);
  cleardevice();
  EXPECT_EQ(pixel(0, 0), rgb(10, 20, 30));
}

TEST_F(ColourClassic, GetpaletteSetallpaletteAndTheDefault) {
  const palettetype* defaults = getdefaultpalette();
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->size, 16);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(defaults->colors[n], n);

  palettetype p{};
  getpalette(&p);
  EXPECT_EQ(p.size, 16);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(p.colors[n], n);

  // getpalette reports the colour number an entry shows, -1 for a colour of its own.
  setpalette(1, RED);
  setpalette(2, 64 + 14);
  setpalette(3, COLOR(1, 2, 3));
  setrgbpalette(4, 1, 2, 3);
  setpalette(20, WHITE);  // beyond the classic 16
  getpalette(&p);
  const signed char reported[16] = {0, 4, 14, -1, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(p.colors[n], reported[n]) << "entry " << n;

  // setallpalette: -1 leaves an entry as it is, other values take the colour-number rule;
  // entries past `size` stay.
  palettetype all{};
  all.size = 6;
  const signed char colors[16] = {-1, 15, -1, 2, 64 + 1, -2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int n = 0; n < 16; ++n) all.colors[n] = colors[n];
  setallpalette(&all);
  getpalette(&p);
  const signed char after[16] = {0, 15, 14, 2, 1, 62, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(p.colors[n], after[n]) << "entry " << n;
  const std::uint32_t shows[7] = {rgb(0, 0, 0),    rgb(255, 255, 255), rgb(255, 255, 0),
                                  rgb(0, 255, 0),  rgb(0, 0, 255),     rgb(248, 248, 191),
                                  rgb(165, 42, 42)};
  for (int n = 0; n < 7; ++n) {
    putpixel(n, 0, n);
    EXPECT_EQ(pixel(n, 0), shows[n]) << "colour " << n;
  }

  // What getpalette gives, given back, changes no entry (not even those of their own).
  setrgbpalette(3, 7, 8, 9);
  getpalette(&p);
  setallpalette(&p);
  putpixel(3, 1, 3);
  EXPECT_EQ(pixel(3, 1), rgb(7, 8, 9));

  // The default palette is the same whatever a program wrote into it.
  palettetype* scribbled = getdefaultpalette();
  scribbled->size = 3;
  scribbled->colors[5] = 9;
  EXPECT_EQ(getdefaultpalette()->size, 16);
  EXPECT_EQ(getdefaultpalette()->colors[5], 5);
  // A null structure is ignored (setallpalette records grError).
  getpalette(nullptr);
  graphresult();
  setallpalette(nullptr);
  EXPECT_EQ(graphresult(), grError);
}

TEST_F(ColourClassic, GraphdefaultsAndFocusKeepThePaletteRules) {
  setrgbpalette(5, 1, 2, 3);
  setpalette(1, RED);
  // Another window changed the system palette; the palette made again at the next
  // focus keeps the changed entries.
  plat::send_message(inspect::window().window, plat::msg::palette_changed, 0, 0);
  plat::send_message(inspect::window().window, plat::msg::set_focus, 0, 0);
  putpixel(0, 0, 5);
  putpixel(1, 0, 1);
  EXPECT_EQ(pixel(0, 0), rgb(1, 2, 3));
  EXPECT_EQ(pixel(1, 0), rgb(255, 0, 0));
  // graphdefaults brings the default palette back.
  graphdefaults();
  putpixel(0, 1, 5);
  putpixel(1, 1, 1);
  EXPECT_EQ(pixel(0, 1), rgb(255, 0, 255));
  EXPECT_EQ(pixel(1, 1), rgb(0, 0, 255));
  palettetype p{};
  getpalette(&p);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(p.colors[n], n);
  EXPECT_EQ(rgb(inspect::colour().paletteblock->entries[69].red,
                inspect::colour().paletteblock->entries[69].green,
                inspect::colour().paletteblock->entries[69].blue),
            rgb(255, 0, 255));
}

// True colours draw like colour numbers, and the palette operations change entries in
// place: once the pens and glyphs exist, none of it allocates.
TEST_F(ColourClassic, TrueColoursAndPaletteChangesAllocateNothing) {
  const int colours[] = {COLOR(1, 2, 3), BLUE, COLOR(200, 100, 50)};
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  for (int c : colours) {
    setcolor(c);
    line(0, 0, 1, 0);
    outtextxy(0, 0, "Ab");
  }
  palettetype p{};
  const long before = support::allocations();
  for (int round = 0; round < 3; ++round) {
    for (int c : colours) {
      setcolor(c);
      setfillstyle(round == 0 ? SOLID_FILL : XHATCH_FILL, c);
      line(0, 0, 30, 20);
      rectangle(2, 2, 30, 20);
      bar(5, 5, 25, 25);
      fillellipse(20, 15, 12, 6);
      putpixel(3, 3, c);
      outtextxy(0, 0, "Ab");
      setpalette(round, c);
      setrgbpalette(round + 1, 1, 2, 3);
      getpalette(&p);
      setallpalette(&p);
      setbkcolor(BLACK);
      EXPECT_EQ(getcolor(), c);
    }
  }
  EXPECT_EQ(support::allocations() - before, 0);
}

// Before the first window there is no palette and no background brush.
TEST(ColourBeforeInitgraph, OperationsReportNoInitGraph) {
  if (inspect::window().window != nullptr || inspect::colour().backgroundbrush != nullptr)
    GTEST_SKIP() << "needs a process of its own (run it through ctest)";
  struct Case {
    const char* name;
    void (*run)();
  };
  const Case cases[] = {
      {"setbkcolor", [] { setbkcolor(BLUE); }},
      {"setpalette", [] { setpalette(1, RED); }},
      {"setrgbpalette", [] { setrgbpalette(1, 1, 2, 3); }},
      {"setallpalette", [] { setallpalette(getdefaultpalette()); }},
  };
  for (const Case& c : cases) {
    graphresult();
    c.run();
    EXPECT_EQ(graphresult(), grNoInitGraph) << c.name;
  }
  EXPECT_EQ(getbkcolor(), BLACK);
  palettetype p{};
  getpalette(&p);
  EXPECT_EQ(p.colors[1], 1);
}

}  // namespace
