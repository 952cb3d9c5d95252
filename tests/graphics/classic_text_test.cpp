// The classic screen's text through graphics.h on the headless backend: the 8 by 8
// default font that classic programs lay their text out by, and text that draws only
// its glyphs' pixels. Both come with the platform's classic fonts, and are skipped
// until then.
#include <gtest/gtest.h>

#include "classic_maps.h"
#include "graphics.h"

namespace {

using bgi::Profile;
using classic_maps::vga;

constexpr const char* classicfonts =
    "needs the platform's classic fonts: the 8x8 default font and transparent text (branch "
    "classic-fonts)";

class ClassicText : public ::testing::Test {
 protected:
  void SetUp() override { classic_maps::open_window(Profile::classic, 120, 60); }
};

TEST_F(ClassicText, TheDefaultFontIsEightByEightScaledByWholeFactors) {
  GTEST_SKIP() << classicfonts;
  for (int size = 1; size <= 4; ++size) {
    SCOPED_TRACE(size);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
    EXPECT_EQ(textwidth("A"), 8 * size);
    EXPECT_EQ(textwidth("Hello"), 40 * size);
    EXPECT_EQ(textheight("A"), 8 * size);
  }
}

TEST_F(ClassicText, TextDrawsOnlyItsGlyphs) {
  GTEST_SKIP() << classicfonts;
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 119, 59);
  setcolor(WHITE);
  outtextxy(8, 8, "i");
  // The 8 by 8 cell of "i" keeps the red of the bar wherever the glyph has no pixel.
  int white = 0, red = 0;
  for (int y = 8; y < 16; ++y)
    for (int x = 8; x < 16; ++x) {
      const std::uint32_t p = classic_maps::pixel(x, y);
      white += p == vga[WHITE];
      red += p == vga[RED];
    }
  EXPECT_GT(white, 0);
  EXPECT_EQ(white + red, 64);
}

TEST_F(ClassicText, TextDrawnAgainInTheBackgroundColourLeavesNoBar) {
  GTEST_SKIP() << classicfonts;
  setfillstyle(SOLID_FILL, GREEN);
  bar(0, 0, 119, 59);
  setcolor(WHITE);
  outtextxy(8, 8, "Score");
  setcolor(GREEN);
  outtextxy(8, 8, "Score");
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      ASSERT_EQ(classic_maps::pixel(x, y), vga[GREEN]) << x << ", " << y;
}

}  // namespace
