// The classic screen's colours through graphics.h on the headless backend: the 16 VGA
// colours, colour numbers taken AND 15, the palette registers with their EGA colour
// values (setpalette, setallpalette, getpalette, getdefaultpalette), the DAC behind
// them (setrgbpalette, 6 bits a channel), the background as colour number 0
// (setbkcolor), and what graphdefaults puts back; and the entries are live: a change
// recolours at once what is on the screen in that entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "classic_maps.h"
#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"

namespace {

using bgi::Profile;
using classic_maps::rgb;
using classic_maps::vga;
namespace inspect = bgi::inspect;

class ClassicPalette : public ::testing::Test {
 protected:
  void SetUp() override { classic_maps::open_window(Profile::classic, 40, 30); }

  // The colour that colour number c draws now.
  static std::uint32_t drawn(int c) {
    putpixel(0, 0, c);
    return classic_maps::pixel(0, 0);
  }
};

TEST_F(ClassicPalette, ColoursAreTheSixteenOfTheVga) {
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(drawn(c), vga[c]);
  }
  // Other numbers are taken AND 15; a true colour stays itself.
  EXPECT_EQ(drawn(16), vga[BLACK]);
  EXPECT_EQ(drawn(79), vga[WHITE]);
  EXPECT_EQ(drawn(-1), vga[WHITE]);
  EXPECT_EQ(drawn(COLOR(1, 2, 3)), rgb(1, 2, 3));
  setcolor(20);
  EXPECT_EQ(getcolor(), 4);
  setfillstyle(SOLID_FILL, 31);
  fillsettingstype fill;
  getfillsettings(&fill);
  EXPECT_EQ(fill.color, 15);
  EXPECT_EQ(getmaxcolor(), 15);
}

TEST_F(ClassicPalette, GetpixelGivesTheColourNumber) {
  for (int c = 0; c < 16; ++c) {
    putpixel(c, 1, c);
    EXPECT_EQ(getpixel(c, 1), c);
  }
}

TEST_F(ClassicPalette, TheDefaultPaletteHoldsTheEgaValuesOfTheVgaColours) {
  const signed char expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  const palettetype* defaults = getdefaultpalette();
  palettetype palette;
  getpalette(&palette);
  EXPECT_EQ(defaults->size, 16);
  EXPECT_EQ(palette.size, 16);
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(defaults->colors[n], expected[n]);
    EXPECT_EQ(palette.colors[n], expected[n]);
  }
}

// EGA colour values rgbRGB: each channel 0x00, 0x55, 0xAA or 0xFF from its two bits.
struct EgaCase {
  int value;
  std::uint32_t colour;
};
const EgaCase ega_cases[] = {
    {0, rgb(0, 0, 0)},      {1, rgb(0, 0, 170)},     {2, rgb(0, 170, 0)},
    {4, rgb(170, 0, 0)},    {7, rgb(170, 170, 170)}, {8, rgb(0, 0, 85)},
    {9, rgb(0, 0, 255)},    {16, rgb(0, 85, 0)},     {18, rgb(0, 255, 0)},
    {20, rgb(170, 85, 0)},  {32, rgb(85, 0, 0)},     {36, rgb(255, 0, 0)},
    {42, rgb(85, 170, 85)}, {45, rgb(255, 0, 255)},  {56, rgb(85, 85, 85)},
    {57, rgb(85, 85, 255)}, {62, rgb(255, 255, 85)}, {63, rgb(255, 255, 255)},
    {64, rgb(0, 0, 0)},  // taken AND 63
};

TEST_F(ClassicPalette, SetpaletteGivesAnEntryAnEgaColour) {
  for (const EgaCase& c : ega_cases) {
    SCOPED_TRACE(c.value);
    setpalette(RED, c.value);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(drawn(RED), c.colour);
    palettetype palette;
    getpalette(&palette);
    EXPECT_EQ(palette.colors[RED], c.value & 63);
  }
  EXPECT_EQ(drawn(BLUE), vga[BLUE]) << "the other entries are left as they were";
  setpalette(RED, COLOR(9, 8, 7));
  EXPECT_EQ(drawn(RED), rgb(9, 8, 7));
  palettetype palette;
  getpalette(&palette);
  EXPECT_EQ(palette.colors[RED], -1) << "an entry of a true colour has no EGA value";
  setpalette(16, 1);
  EXPECT_EQ(graphresult(), grError);
  setpalette(-1, 1);
  EXPECT_EQ(graphresult(), grError);
}

TEST_F(ClassicPalette, SetallpaletteSetsTheRegistersAndMinusOneKeepsThem) {
  palettetype p;
  p.size = 16;
  for (int n = 0; n < 16; ++n) p.colors[n] = static_cast<signed char>(63 - n);
  p.colors[5] = -1;
  setallpalette(&p);
  EXPECT_EQ(drawn(0), rgb(255, 255, 255));
  EXPECT_EQ(drawn(1), rgb(255, 255, 85));
  EXPECT_EQ(drawn(5), vga[5]);
  palettetype back;
  getpalette(&back);
  EXPECT_EQ(back.colors[0], 63);
  EXPECT_EQ(back.colors[5], 5);
}

// The DAC: each EGA value names one of its 64 registers, which shows the colour
// setrgbpalette loaded into it, 6 bits a channel.
TEST_F(ClassicPalette, SetrgbpaletteLoadsTheDacRegisterThatAnEntryShows) {
  // BROWN shows register 20: loading register 6 leaves it, loading 20 changes it.
  setrgbpalette(6, 255, 255, 255);
  EXPECT_EQ(drawn(BROWN), vga[BROWN]);
  setrgbpalette(20, 255, 128, 0);
  EXPECT_EQ(drawn(BROWN), rgb(255, 130, 0));
  setpalette(BROWN, 6);
  EXPECT_EQ(drawn(BROWN), rgb(255, 255, 255)) << "now it shows register 6";
  // 6 bits a channel: the low two bits of each value are dropped.
  const struct {
    int value, shown;
  } channels[] = {{0, 0}, {3, 0}, {4, 4}, {85, 85}, {128, 130}, {170, 170}, {255, 255}, {256, 0}};
  for (const auto& c : channels) {
    SCOPED_TRACE(c.value);
    setrgbpalette(1, c.value, 0, 0);
    EXPECT_EQ(drawn(BLUE), rgb(static_cast<unsigned>(c.shown), 0, 0));
  }
  setrgbpalette(64, 0, 0, 0);
  EXPECT_EQ(graphresult(), grError);
}

TEST_F(ClassicPalette, SetbkcolorMakesColourZeroShowTheBackground) {
  setbkcolor(BLUE);
  EXPECT_EQ(getbkcolor(), BLUE);
  cleardevice();
  EXPECT_EQ(classic_maps::pixel(20, 20), vga[BLUE]);
  EXPECT_EQ(drawn(BLACK), vga[BLUE]) << "colour 0 is the background";
  palettetype palette;
  getpalette(&palette);
  EXPECT_EQ(palette.colors[0], 1);
  // The background follows the entry's register, which setpalette may have changed.
  setpalette(CYAN, 36);
  setbkcolor(CYAN);
  EXPECT_EQ(drawn(BLACK), rgb(255, 0, 0));
  setbkcolor(BLACK);
  EXPECT_EQ(drawn(BLACK), vga[BLACK]);
  setbkcolor(COLOR(1, 2, 3));
  EXPECT_EQ(drawn(BLACK), rgb(1, 2, 3));
  // Pattern fills paint their clear bits in colour 0: the background.
  setbkcolor(GREEN);
  setfillstyle(LINE_FILL, WHITE);
  bar(0, 0, 7, 7);
  EXPECT_EQ(classic_maps::pixel(3, 3), vga[GREEN]);
}

TEST_F(ClassicPalette, GraphdefaultsPutsTheDefaultPaletteBack) {
  setpalette(RED, 63);
  setrgbpalette(1, 255, 0, 0);
  setbkcolor(YELLOW);
  graphdefaults();
  EXPECT_EQ(getbkcolor(), BLACK);
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(drawn(c), vga[c]);
  }
  palettetype palette;
  getpalette(&palette);
  EXPECT_EQ(palette.colors[0], 0);
  EXPECT_EQ(palette.colors[RED], RED);
}

TEST(ClassicPaletteOpening, ANewWindowStartsWithTheDefaultPalette) {
  const support::HeadlessScript script("wait 100000\n", "320x240");
  inspect::setprofilesetting(bgi::ProfileSetting::classic);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 40, 30);
  setpalette(GREEN, 63);
  setbkcolor(RED);
  initgraph(&driver, &mode, "", 40, 30);
  EXPECT_EQ(getbkcolor(), BLACK);
  putpixel(0, 0, GREEN);
  EXPECT_EQ(classic_maps::pixel(0, 0), vga[GREEN]);
  putpixel(0, 0, BLACK);
  EXPECT_EQ(classic_maps::pixel(0, 0), vga[BLACK]);
}

// ---- live palette entries

TEST_F(ClassicPalette, SetbkcolorTurnsTheWholeBackgroundAtOnce) {
  putpixel(5, 5, WHITE);
  setbkcolor(CYAN);
  EXPECT_EQ(classic_maps::pixel(0, 0), vga[CYAN]);
  EXPECT_EQ(classic_maps::pixel(39, 29), vga[CYAN]);
  EXPECT_EQ(classic_maps::pixel(5, 5), vga[WHITE]);
}

TEST_F(ClassicPalette, SetpaletteRecoloursEveryPixelOfItsEntryAndNoOther) {
  putpixel(1, 1, RED);
  putpixel(2, 2, BLUE);
  setcolor(RED);
  line(0, 10, 39, 10);
  setpalette(RED, 62);
  EXPECT_EQ(classic_maps::pixel(1, 1), rgb(255, 255, 85));
  EXPECT_EQ(classic_maps::pixel(20, 10), rgb(255, 255, 85));
  EXPECT_EQ(classic_maps::pixel(2, 2), vga[BLUE]);
  setrgbpalette(62, 0, 255, 0);
  EXPECT_EQ(classic_maps::pixel(1, 1), rgb(0, 255, 0));
  // A true colour is no entry: it keeps its colour.
  putpixel(3, 3, COLOR(170, 0, 0));
  setpalette(RED, 1);
  EXPECT_EQ(classic_maps::pixel(3, 3), rgb(170, 0, 0));
}

TEST_F(ClassicPalette, SetallpaletteRecoloursTheScreen) {
  for (int c = 0; c < 16; ++c) putpixel(c, 0, c);
  palettetype p = *getdefaultpalette();
  p.colors[WHITE] = 4;  // red
  setallpalette(&p);
  EXPECT_EQ(classic_maps::pixel(WHITE, 0), vga[RED]);
  graphdefaults();
  EXPECT_EQ(classic_maps::pixel(WHITE, 0), vga[WHITE]);
}

// getpixel gives the colour number a pixel was drawn in, even where two entries show
// the same colour.
TEST_F(ClassicPalette, GetpixelGivesTheEntryAPixelWasDrawnIn) {
  putpixel(1, 1, BLUE);
  putpixel(2, 1, RED);
  setpalette(BLUE, 4);  // blue now shows red, as RED does
  EXPECT_EQ(classic_maps::pixel(1, 1), classic_maps::pixel(2, 1));
  EXPECT_EQ(getpixel(1, 1), BLUE);
  EXPECT_EQ(getpixel(2, 1), RED);
  EXPECT_EQ(getpixel(3, 1), BLACK);
}

// XOR_PUT works on colour numbers: red (4) over green (2) gives brown (6), whatever
// their registers show, and a second time gives green back; the window shows the page.
TEST_F(ClassicPalette, XorPutWorksOnColourNumbers) {
  setpalette(GREEN, 62);
  setcolor(GREEN);
  line(0, 5, 39, 5);
  setwritemode(XOR_PUT);
  setcolor(RED);
  line(10, 5, 19, 5);
  EXPECT_EQ(getpixel(15, 5), BROWN);
  EXPECT_EQ(classic_maps::pixel(15, 5), vga[BROWN]);
  EXPECT_EQ(classic_maps::shown(9, 5, 1, 1), classic_maps::shown(20, 5, 1, 1));
  classic_maps::shown(0, 0, 40, 30);  // checks that the window shows the page
  line(10, 5, 19, 5);
  EXPECT_EQ(getpixel(15, 5), GREEN);
  EXPECT_EQ(classic_maps::pixel(15, 5), classic_maps::pixel(0, 5));
}

}  // namespace
