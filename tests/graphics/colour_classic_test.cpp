// The classic colour operations through graphics.h on the headless backend: true
// colours beside colour numbers in every place a colour goes (drawing colour, fills,
// pixels, text, pens), the background colour, and the palette operations, whose
// changes reach what is drawn afterwards and nothing drawn before.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics.h"
#include "internal.h"
#include "platform/platform.h"
#include "state.h"

namespace {

using Lines = std::vector<std::string>;
constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return plat::rgb(r, g, b); }

// One character per colour used below; '?' for any other pixel.
struct Named {
  char symbol;
  std::uint32_t rgb;
};
constexpr Named legend[] = {
    {'.', rgb(0, 0, 0)},       {'B', rgb(0, 0, 255)},    {'R', rgb(255, 0, 0)},
    {'W', rgb(255, 255, 255)}, {'g', rgb(255, 215, 0)},  {'t', rgb(10, 20, 30)},
    {'u', rgb(200, 100, 50)},  {'n', rgb(165, 42, 42)},
};

char symbol_of(std::uint32_t pixel) {
  for (const Named& n : legend)
    if (n.rgb == pixel) return n.symbol;
  return '?';
}

class ColourClassic : public ::testing::Test {
 protected:
  static constexpr int width = 40, height = 30;

  void SetUp() override {
    // The library's state lives as long as the process: CTest runs each case alone.
    if (bgi::window != nullptr) GTEST_SKIP() << "needs a process of its own (run it through ctest)";
    setenv("BGI_BACKEND", "headless", 1);
    setenv("BGI_SCREEN", "320x240", 1);
    unsetenv("BGI_SCRIPT");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", width, height);
    ASSERT_NE(bgi::windowdc, nullptr);
    ASSERT_NE(bgi::pagedc, nullptr);
  }

  // The pixel at (x, y) of the page, after checking that the window holds the same.
  static std::uint32_t pixel(int x, int y) {
    const std::uint32_t page = bgi::pagebitmap->pixels[y * bgi::pagebitmap->width + x];
    const plat::raster::Target window = plat::target_of(bgi::windowdc);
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
    int kept;              // the value as setcolor keeps it (getcolor)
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
    EXPECT_EQ(bgi::istruecolour(c.value), c.truecolour);
    EXPECT_EQ(bgi::colourvalue(c.value), c.kept);
    EXPECT_EQ(bgi::colourref(c.value), c.reference);
    EXPECT_EQ(bgi::keycolour(bgi::colourkey(c.value)), c.reference);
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
  for (int c = 0; c < 64; ++c) EXPECT_FALSE(bgi::istruecolour(bgi::colourkey(c)));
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
    EXPECT_EQ(getcolor(), bgi::colourvalue(c.value));
    line(1, 1, 1, 4);
    rectangle(3, 1, 6, 4);
    putpixel(8, 1, c.value);
    setfillstyle(SOLID_FILL, c.value);
    bar(10, 1, 13, 4);
    fillellipse(20, 3, 2, 2);
    EXPECT_EQ(pixel(1, 2), c.rgb) << "line";
    EXPECT_EQ(pixel(3, 3), c.rgb) << "rectangle";
    EXPECT_EQ(pixel(8, 1), c.rgb) << "putpixel";
    EXPECT_EQ(pixel(12, 3), c.rgb) << "bar";
    EXPECT_EQ(pixel(20, 3), c.rgb) << "fillellipse";
    EXPECT_EQ(bgi::fillcolor, bgi::colourvalue(c.value));
    // Text: the DCs' text colour, and the fully inked pixels of the glyphs.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    outtextxy(0, 10, "M");
    EXPECT_EQ(bgi::windowdc->text_colour, bgi::colourref(c.value));
    EXPECT_EQ(bgi::pagedc->text_colour, bgi::colourref(c.value));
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
      {BLUE, BLUE, rgb(0, 0, 255)},
      {-1, 63, rgb(255, 215, 0)},
      {64, BLACK, rgb(0, 0, 0)},
      {COLOR(10, 20, 30), COLOR(10, 20, 30), rgb(10, 20, 30)},
      {0x05000004, RED, rgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value));
    putpixel(30, 20, WHITE);
    setbkcolor(c.value);
    EXPECT_EQ(getbkcolor(), c.kept);
    EXPECT_EQ(bgi::windowdc->bk_colour, bgi::colourref(c.kept));
    EXPECT_EQ(bgi::pagedc->bk_colour, bgi::colourref(c.kept));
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
  EXPECT_EQ(bgi::windowdc->bk_colour, plat::palette_index(64));
  EXPECT_EQ(bgi::pagedc->bk_colour, plat::palette_index(64));
  cleardevice();
  EXPECT_EQ(pixel(0, 0), rgb(0, 0, 0));
  // ... and a program that never changed it sees no call at all.
  const long made = plat::counters().created_of(plat::ObjectKind::brush);
  const long bksets = plat::counters().background_colour_sets;
  graphdefaults();
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::brush), made);
  EXPECT_EQ(plat::counters().background_colour_sets, bksets);
}

}  // namespace
