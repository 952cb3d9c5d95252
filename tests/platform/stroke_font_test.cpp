// Stroke fonts through a memory context: a glyph's strokes as one-pixel lines at a
// known height, in both directions, opaque and transparent; the widths from the
// glyphs' advances and the two scales; the bytes that have no glyph; every shipped
// stroke font; a font file that is missing.
#include <gtest/gtest.h>

#include <string>

#include "text_canvas.h"

namespace {

using text_test::Lines;
using text_test::stroke_font;
using text_test::TextCanvas;

struct StrokeCase {
  const char* name;
  const char* text;
  int escapement;
  bool opaque;
  int x, y;  // the reference point: the top left of the box as it reads
  bool checkered;
  Lines expected;
};

// futural.jhf at height 15: its 28 units from the top of the capitals to the bottom of
// the descenders on 15 rows, 12 of them above the baseline; 'L' advances 9 columns and
// '/' 12, and '/' reaches two rows above the capitals and below the descenders.
const StrokeCase stroke_cases[] = {
    {"'L', opaque",
     "L",
     0,
     true,
     1,
     1,
     false,
     {"............", ".bb#bbbbbb..", ".bb#bbbbbb..", ".bb#bbbbbb..", ".bb#bbbbbb..",
      ".bb#bbbbbb..", ".bb#bbbbbb..", ".bb#bbbbbb..", ".bb#bbbbbb..", ".bb#bbbbbb..",
      ".bb#bbbbbb..", ".bb#bbbbbb..", ".bb#######..", ".bbbbbbbbb..", ".bbbbbbbbb..",
      ".bbbbbbbbb..", "............"}},
    {"'L' reading upward, over a checkerboard",
     "L",
     900,
     false,
     1,
     12,
     true,
     {".:.:.:.:.:.:.:", ":.:.:.:.:.:.:.", ".:.:.:.:.:.:.:", ":.:.:.:.:.:.#.", ".:.:.:.:.:.:#:",
      ":.:.:.:.:.:.#.", ".:.:.:.:.:.:#:", ":.:.:.:.:.:.#.", ".:.:.:.:.:.:#:", ":############.",
      ".:.:.:.:.:.:.:", ":.:.:.:.:.:.:.", ".:.:.:.:.:.:.:", ":.:.:.:.:.:.:."}},
    {"'/', a slanted stroke beyond the box",
     "/",
     0,
     false,
     1,
     3,
     false,
     {"..............", "...........#..", "..........#...", "..........#...", ".........#....",
      ".........#....", "........#.....", "........#.....", ".......#......", "......#.......",
      "......#.......", ".....#........", ".....#........", "....#.........", "....#.........",
      "...#..........", "...#..........", "..#...........", ".............."}},
};

TEST(StrokeFont, GlyphsAreTheirStrokesDrawnAsLines) {
  for (const StrokeCase& c : stroke_cases) {
    SCOPED_TRACE(c.name);
    TextCanvas canvas(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()));
    canvas.fill(c.checkered);
    ASSERT_NE(canvas.use(stroke_font("futural.jhf", 15, c.escapement)), nullptr);
    plat::set_bk_mode(canvas.dc(), c.opaque ? plat::BkMode::opaque : plat::BkMode::transparent);
    ASSERT_TRUE(canvas.out(c.x, c.y, c.text));
    EXPECT_EQ(canvas.map(), c.expected);
  }
}

struct WidthCase {
  const char* file;
  int height;
  double x_scale, y_scale;
  const char* text;
  int width, cell;
};
// Each advance is (right - left) * height * x_scale / 28, rounded; the cell the height
// times y_scale.
const WidthCase width_cases[] = {
    {"futural.jhf", 28, 1, 1, "H", 22, 28},
    {"futural.jhf", 28, 2, 1, "H", 44, 28},
    {"futural.jhf", 28, 1, 2, "H", 22, 56},
    {"futural.jhf", -28, 0.5, 0.5, "H", 11, 14},
    {"timesr.jhf", 31, 1, 1, "Hi", 27 + 12, 31},
    {"gothgbt.jhf", 19, 1, 1, "Ab", 15 + 12, 19},
    {"futural.jhf", 5, 1, 1, "Hello", 4 + 3 + 1 + 1 + 3, 5},
    // Bytes outside 32..126 advance nothing.
    {"futural.jhf", 15, 1, 1, "L\x01\x1F\x7F\x80\xFF/", 9 + 12, 15},
    // A scale that is not above 0 counts as 1.
    {"futural.jhf", 28, 0, -1, "H", 22, 28},
};

TEST(StrokeFont, WidthsAreTheGlyphsAdvancesScaled) {
  for (const WidthCase& c : width_cases) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.height << " " << c.x_scale << " "
                                    << c.y_scale << " " << c.text);
    TextCanvas canvas(4, 4);
    plat::Font* font = canvas.use(stroke_font(c.file, c.height, 0, c.x_scale, c.y_scale));
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->usable());
    EXPECT_FALSE(font->fixed_pitch());
    plat::TextSize size;
    const std::string text = c.text;
    ASSERT_TRUE(
        plat::get_text_extent(canvas.dc(), text.data(), static_cast<int>(text.size()), &size));
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.cell);
  }
}

TEST(StrokeFont, BytesWithoutAGlyphDrawNothing) {
  TextCanvas with(40, 20), without(40, 20);
  ASSERT_NE(with.use(stroke_font("futural.jhf", 15)), nullptr);
  ASSERT_NE(without.use(stroke_font("futural.jhf", 15)), nullptr);
  ASSERT_TRUE(with.out(2, 2, "L\x01\x7F\x80\xFF/"));
  ASSERT_TRUE(without.out(2, 2, "L/"));
  EXPECT_EQ(with.map(), without.map());
}

TEST(StrokeFont, TheAlignmentPlacesTheBoxAsForEveryFont) {
  // "L" at height 15: 9 by 15, 12 rows above the baseline.
  const text_test::AlignCase cases[] = {
      {plat::ta_left | plat::ta_top, 0, {30, 30, 39, 45}},
      {plat::ta_center | plat::ta_baseline, 0, {26, 18, 35, 33}},
      {plat::ta_right | plat::ta_bottom, 0, {21, 15, 30, 30}},
      {plat::ta_right | plat::ta_bottom, 900, {15, 30, 30, 39}},
  };
  text_test::expect_boxes([](int escapement) { return stroke_font("futural.jhf", 15, escapement); },
                          "L", 30, cases);
}

TEST(StrokeFont, EveryShippedStrokeFontDrawsItsCapitalsWithinTheCell) {
  for (const char* file :
       {"timesr.jhf", "futural.jhf", "futuram.jhf", "gothgbt.jhf", "scripts.jhf", "rowmans.jhf",
        "scriptc.jhf", "rowmand.jhf", "gothitt.jhf", "timesrb.jhf"}) {
    SCOPED_TRACE(file);
    TextCanvas canvas(120, 60);
    plat::Font* font = canvas.use(stroke_font(file, 31));
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->usable());
    EXPECT_EQ(font->matched().file.substr(font->matched().file.rfind('/') + 1), file);
    plat::set_bk_mode(canvas.dc(), plat::BkMode::transparent);
    ASSERT_TRUE(canvas.out(10, 10, "HELLO"));
    plat::TextSize size;
    ASSERT_TRUE(plat::get_text_extent(canvas.dc(), "HELLO", 5, &size));
    const plat::Rect r = canvas.drawn();
    // The capitals run from the cell's top row to the row above the baseline.
    plat::TextMetrics metrics;
    ASSERT_TRUE(plat::get_text_metrics(canvas.dc(), &metrics));
    EXPECT_EQ(metrics.height, 31);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.bottom, 10 + metrics.ascent);
    EXPECT_GE(r.left, 10);
    EXPECT_LE(r.right, 10 + size.width);
    EXPECT_GT(r.right - r.left, size.width / 2);
  }
}

TEST(StrokeFont, AMissingFileIsSaidOnceAndItsFontDrawsNothing) {
  testing::internal::CaptureStderr();
  TextCanvas canvas(16, 16);
  plat::Font* font = canvas.use(stroke_font("no-such-font.jhf", 15));
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->usable());
  ASSERT_NE(canvas.use(stroke_font("no-such-font.jhf", 20)), nullptr);
  EXPECT_TRUE(canvas.out(0, 0, "A"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "fonts: no-such-font.jhf is missing from the faces folder; text in its font is not "
            "drawn\n");
  EXPECT_EQ(canvas.map(), Lines(16, "................"));
}

}  // namespace
