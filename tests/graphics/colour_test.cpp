// Colour through graphics.h on the headless backend: the default colours as they reach
// the pixels, the palette block's layout, the brushes, the colour steps of the first
// paint, setcolor and setfillstyle, the switching of the DCs' text colour (seen
// through the platform's counter), and the palette messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics.h"
#include "inspect.h"
#include "internal.h"
#include "platform/platform.h"

namespace inspect = bgi::inspect;

namespace {

class Colour : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library's state lives as long as the process: CTest runs each case alone.
    if (inspect::window().window != nullptr)
      GTEST_SKIP() << "needs a process of its own (run it through ctest)";
    setenv("BGI_BACKEND", "headless", 1);
    setenv("BGI_SCREEN", "320x240", 1);
    unsetenv("BGI_SCRIPT");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", 40, 30);
    ASSERT_NE(inspect::window().windowdc, nullptr);
    ASSERT_NE(inspect::window().pagedc, nullptr);
  }

  // The pixel at (x, y) of the page, after checking that the window holds the same.
  static std::uint32_t pixel(int x, int y) {
    const std::uint32_t page =
        inspect::window().pagebitmap->pixels[y * inspect::window().pagebitmap->width + x];
    const plat::raster::Target window = plat::target_of(inspect::window().windowdc);
    EXPECT_EQ(window.pixels[y * window.stride + x], page) << "window differs at " << x << ", " << y;
    return page;
  }

  static long textsets() { return plat::counters().text_colour_sets; }

  // Both DCs hold the same text colour, and it is the one dctextcolor records.
  static void expect_invariant() {
    EXPECT_EQ(inspect::window().windowdc->text_colour,
              plat::palette_index(64 + inspect::colour().dctextcolor));
    EXPECT_EQ(inspect::window().pagedc->text_colour,
              plat::palette_index(64 + inspect::colour().dctextcolor));
    EXPECT_EQ(inspect::window().windowdc->bk_colour, plat::palette_index(64));
    EXPECT_EQ(inspect::window().pagedc->bk_colour, plat::palette_index(64));
    EXPECT_EQ(inspect::window().windowdc->brush, inspect::window().pagedc->brush);
  }
};

constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return plat::rgb(r, g, b); }

// The colours that the games name, as putpixel paints them.
TEST_F(Colour, NamedColoursReachThePixels) {
  struct Case {
    int colour;
    std::uint32_t rgb;
  };
  const Case cases[] = {
      {0, rgb(0, 0, 0)},        {1, rgb(0, 0, 255)},      {2, rgb(0, 255, 0)},
      {4, rgb(255, 0, 0)},      {6, rgb(165, 42, 42)},    {13, rgb(219, 112, 147)},
      {14, rgb(255, 255, 0)},   {15, rgb(255, 255, 255)}, {29, rgb(127, 255, 0)},
      {34, rgb(220, 20, 60)},   {39, rgb(169, 169, 169)}, {40, rgb(0, 100, 0)},
      {42, rgb(139, 0, 139)},   {44, rgb(255, 140, 0)},   {46, rgb(139, 0, 0)},
      {52, rgb(148, 0, 211)},   {53, rgb(255, 20, 147)},  {55, rgb(105, 105, 105)},
      {63, rgb(255, 215, 0)},   {24, rgb(0, 0, 255)},     {26, rgb(165, 42, 42)},
      {50, rgb(47, 79, 79)},    {60, rgb(255, 0, 255)},   {-1, rgb(255, 215, 0)},
      {64, rgb(0, 0, 0)},       {79, rgb(255, 255, 255)},
  };
  int x = 0;
  for (const Case& c : cases) {
    putpixel(x, 1, c.colour);
    EXPECT_EQ(pixel(x, 1), c.rgb) << "colour " << c.colour;
    ++x;
  }
}

TEST_F(Colour, PaletteBlockLayout) {
  const plat::LogPalette& block = *inspect::colour().paletteblock;
  EXPECT_EQ(block.version, 0x300);
  EXPECT_EQ(block.count, 256);
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const plat::PaletteEntry& e = block.entries[i];
    if (i < 10 || i >= 192) {  // explicit references to the system palette's entries
      EXPECT_EQ(e.red, i);
      EXPECT_EQ(e.green, 0);
      EXPECT_EQ(e.blue, 0);
      EXPECT_EQ(e.flags, plat::pc_explicit);
    } else if (i < 64) {  // copies of colour 0
      EXPECT_EQ(rgb(e.red, e.green, e.blue), 0u);
      EXPECT_EQ(e.flags, plat::pc_nocollapse);
    } else if (i < 128) {  // the 64 colours: colour 0 black, 1 blue, ..., 63 gold
      EXPECT_EQ(e.flags, plat::pc_nocollapse);
    } else {
      EXPECT_EQ(rgb(e.red, e.green, e.blue) | e.flags, 0u);
    }
  }
  EXPECT_EQ(rgb(block.entries[64 + 7].red, block.entries[64 + 7].green, block.entries[64 + 7].blue),
            rgb(211, 211, 211));
  EXPECT_EQ(rgb(block.entries[127].red, block.entries[127].green, block.entries[127].blue),
            rgb(255, 215, 0));
  // The library's palette is made from the block and selected into both DCs.
  EXPECT_EQ(inspect::window().windowdc->palette, inspect::colour().palette);
  EXPECT_EQ(inspect::window().pagedc->palette, inspect::colour().palette);
}

TEST_F(Colour, BrushesAreMadeOnceFromTheirPatterns) {
  EXPECT_EQ(inspect::colour().fillbrushes[EMPTY_FILL],
            plat::get_stock_object(plat::Stock::null_brush));
  EXPECT_EQ(inspect::colour().backgroundbrush->style, plat::Brush::Style::solid);
  EXPECT_EQ(inspect::colour().backgroundbrush->colour, plat::palette_index(64));
  for (int s = SOLID_FILL; s <= USER_FILL; ++s) {
    ASSERT_NE(inspect::colour().fillbrushes[s], nullptr);
    EXPECT_EQ(inspect::colour().fillbrushes[s]->style, plat::Brush::Style::pattern)
        << "style " << s;
  }
  // Style 12 is a second brush of the solid bits.
  EXPECT_NE(inspect::colour().fillbrushes[USER_FILL], inspect::colour().fillbrushes[SOLID_FILL]);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(inspect::colour().fillbrushes[USER_FILL]->rows[r], 0);
  // The background brush and twelve pattern brushes, each pattern from its own bitmap.
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::brush), 13);
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::bitmap), 12 + 1);  // + the page
  // Fills make no brush.
  setfillstyle(XHATCH_FILL, RED);
  bar(0, 0, 10, 10);
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 10, 10);
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::brush), 13);
}

TEST_F(Colour, FirstPaintSetsBothDcs) {
  // Text colour 15, background colour 0, the brush of style 1; palette selected into
  // both and realised in the window DC; the page cleared to colour 0.
  EXPECT_EQ(inspect::colour().dctextcolor, WHITE);
  expect_invariant();
  EXPECT_EQ(inspect::window().windowdc->brush, inspect::colour().fillbrushes[SOLID_FILL]);
  EXPECT_EQ(textsets(), 2);
  EXPECT_EQ(plat::counters().background_colour_sets, 2);
  EXPECT_EQ(plat::counters().palette_selects, 2);
  EXPECT_EQ(plat::counters().palette_realisations, 1);
  EXPECT_EQ(pixel(39, 29), 0u);
  EXPECT_EQ(inspect::window().pagebitmap->pixels.back(), 0u);
}

// Each step: what it does to the count of text-colour changes (both DCs count) and to
// the colour the DCs hold.
TEST_F(Colour, TextColourFollowsSetcolorFillsAndText) {
  struct Step {
    const char* name;
    void (*run)();
    int textsets;
    int dctextcolor;
  };
  const Step steps[] = {
      {"setcolor always sets", [] { setcolor(RED); }, 2, RED},
      {"setcolor of the same colour sets again", [] { setcolor(RED); }, 2, RED},
      {"setfillstyle leaves the text colour", [] { setfillstyle(SOLID_FILL, MAGENTA); }, 0, RED},
      {"a fill switches to the fill colour", [] { bar(0, 0, 2, 2); }, 2, MAGENTA},
      {"a second fill in that colour does not", [] { bar(0, 0, 3, 3); }, 0, MAGENTA},
      {"fillellipse switches too", [] { fillellipse(5, 5, 2, 2); }, 0, MAGENTA},
      {"text switches back to the drawing colour", [] { inspect::applytextcolor(); }, 2, RED},
      {"more text does not", [] { inspect::applytextcolor(); }, 0, RED},
      {"lines and pixels leave it",
       [] {
         line(0, 0, 5, 5);
         putpixel(1, 1, BLUE);
       },
       0, RED},
      {"the fill after text switches again", [] { fillellipse(5, 5, 2, 2); }, 2, MAGENTA},
      {"a fill colour equal to the drawing colour",
       [] {
         setfillstyle(SOLID_FILL, RED);
         bar(0, 0, 1, 1);
       },
       2, RED},
      {"then text needs no switch", [] { inspect::applytextcolor(); }, 0, RED},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const long before = textsets();
    s.run();
    EXPECT_EQ(textsets() - before, s.textsets);
    EXPECT_EQ(inspect::colour().dctextcolor, s.dctextcolor);
    expect_invariant();
  }
}

TEST_F(Colour, FillStylesOutsideTheTableAreIgnored) {
  setfillstyle(HATCH_FILL, RED);
  const int styles[] = {-1, 13, 255, INT32_MIN};
  for (int style : styles) {
    setfillstyle(style, BLUE);
    EXPECT_EQ(inspect::colour().fillpattern, HATCH_FILL) << "style " << style;
    EXPECT_EQ(inspect::colour().fillcolor, RED);
    EXPECT_EQ(inspect::window().windowdc->brush, inspect::colour().fillbrushes[HATCH_FILL]);
  }
  bar(0, 0, 8, 8);
  EXPECT_EQ(pixel(7, 0), rgb(255, 0, 0));
  EXPECT_EQ(pixel(0, 0), 0u);
  expect_invariant();
}

TEST_F(Colour, PaletteMessages) {
  plat::Palette* old = inspect::colour().palette;
  const long created = plat::counters().created_of(plat::ObjectKind::palette);
  const long realised = plat::counters().palette_realisations;

  // Focus without a palette change keeps the palette.
  plat::send_message(inspect::window().window, plat::msg::set_focus, 0, 0);
  EXPECT_EQ(inspect::colour().palette, old);

  // Another window changed the system palette: realised again, remembered.
  plat::send_message(inspect::window().window, plat::msg::palette_changed, 0, 0);
  EXPECT_TRUE(inspect::colour().palettechanged);
  EXPECT_EQ(plat::counters().palette_realisations - realised, 1);
  EXPECT_EQ(inspect::colour().palette, old);

  // The next focus makes the palette anew from the block, in both DCs.
  plat::send_message(inspect::window().window, plat::msg::set_focus, 0, 0);
  EXPECT_FALSE(inspect::colour().palettechanged);
  EXPECT_NE(inspect::colour().palette, nullptr);
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::palette) - created, 1);
  EXPECT_EQ(plat::counters().deleted_of(plat::ObjectKind::palette), 1);
  EXPECT_EQ(inspect::window().windowdc->palette, inspect::colour().palette);
  EXPECT_EQ(inspect::window().pagedc->palette, inspect::colour().palette);
  EXPECT_EQ(plat::counters().palette_realisations - realised, 2);

  // Colours still come out right.
  setfillstyle(SOLID_FILL, 44);
  bar(0, 0, 2, 2);
  EXPECT_EQ(pixel(1, 1), rgb(255, 140, 0));
}

}  // namespace
