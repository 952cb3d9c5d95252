// The classic screen's text through graphics.h on the headless backend: the 8 by 8
// default font that classic programs lay their text out by, and text that draws only
// its glyphs' pixels.
#include <gtest/gtest.h>

#include "classic_maps.h"
#include "graphics.h"

namespace {

using bgi::Profile;
using classic_maps::vga;

class ClassicText : public ::testing::Test {
 protected:
  void SetUp() override { classic_maps::open_window(Profile::classic, 120, 60); }
};

TEST_F(ClassicText, TheDefaultFontIsEightByEightScaledByWholeFactors) {
  for (int size = 1; size <= 4; ++size) {
    SCOPED_TRACE(size);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
    EXPECT_EQ(textwidth("A"), 8 * size);
    EXPECT_EQ(textwidth("Hello"), 40 * size);
    EXPECT_EQ(textheight("A"), 8 * size);
  }
}

// "A" of the 8 by 8 font at the top left of its cell, drawn at size 1.
const page_maps::Lines glyph_a = {
    "..###...", ".##.##..", "##...##.", "#######.", "##...##.", "##...##.", "##...##.", "........",
};

TEST_F(ClassicText, TheDefaultFontDrawsItsGlyphsEachPixelAWholeBlock) {
  settextjustify(LEFT_TEXT, TOP_TEXT);
  setcolor(WHITE);
  outtextxy(0, 0, "A");
  EXPECT_EQ(classic_maps::shown(0, 0, 8, 8), glyph_a);
  cleardevice();
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  outtextxy(0, 0, "A");
  page_maps::Lines doubled;
  for (const std::string& r : glyph_a) {
    std::string wide;
    for (const char c : r) wide += std::string(2, c);
    doubled.push_back(wide);
    doubled.push_back(wide);
  }
  EXPECT_EQ(classic_maps::shown(0, 0, 16, 16), doubled);
}

TEST_F(ClassicText, TextwidthRunsAlongTheStringInEitherDirection) {
  settextstyle(DEFAULT_FONT, VERT_DIR, 1);
  EXPECT_EQ(textwidth("AB"), 16);
  EXPECT_EQ(textheight("AB"), 8);
}

// A stroke font's cell is the character-size table's height, scaled by setusercharsize
// at USER_CHAR_SIZE; "H" of triplex at size 1 is drawn in strokes within it.
TEST_F(ClassicText, StrokeFontsTakeTheTablesHeightsAndTheUserFactors) {
  struct Case {
    int font, size, height;
  };
  for (const Case c :
       {Case{TRIPLEX_FONT, 1, 18}, Case{SMALL_FONT, 4, 9}, Case{SANS_SERIF_FONT, 4, 32},
        Case{GOTHIC_FONT, 10, 128}, Case{SANS_SERIF_FONT, USER_CHAR_SIZE, 32}}) {
    SCOPED_TRACE(c.font * 100 + c.size);
    settextstyle(c.font, HORIZ_DIR, c.size);
    EXPECT_EQ(textheight("H"), c.height);
  }
  setusercharsize(1, 1, 2, 1);
  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  EXPECT_EQ(textheight("H"), 64);
  const int single = textwidth("H");
  setusercharsize(2, 1, 1, 1);
  EXPECT_EQ(textwidth("H"), 2 * single);

  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  setcolor(WHITE);
  outtextxy(0, 0, "H");
  const page_maps::Lines h = {
      ".#####...######.", "...#.......##...", "...#.......##...", "...#.......##...",
      "...#.......##...", "...#.......##...", "...##########...", "...#.......##...",
      "...#.......##...", "...#.......##...", "...#.......##...", "...#.......##...",
      "...#.......##...", ".#####...######.", "................",
  };
  EXPECT_EQ(classic_maps::shown(0, 0, 16, 15), h);
}

TEST_F(ClassicText, TextDrawsOnlyItsGlyphs) {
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
