// Bitmap fonts through a memory context: the 8 by 8 font of code page 437 scaled by
// whole factors, in both directions, opaque and transparent; its measures and the
// alignment of its box; the glyphs of our own; a font file that is missing.
#include <gtest/gtest.h>

#include <string>

#include "fonts/bitmap_glyphs.h"
#include "text_canvas.h"

namespace {

using text_test::AlignCase;
using text_test::bitmap_font;
using text_test::Lines;
using text_test::TextCanvas;

struct GlyphCase {
  const char* name;
  char byte;
  int scale, escapement;
  bool opaque;
  int x, y;  // the reference point: the top left of the box as it reads
  bool checkered;
  Lines expected;
};

const GlyphCase glyph_cases[] = {
    {"'F' at size 1, opaque",
     'F',
     1,
     0,
     true,
     1,
     1,
     false,
     {"..........", ".#######b.", ".b##bbb#b.", ".b##b#bbb.", ".b####bbb.", ".b##b#bbb.",
      ".b##bbbbb.", ".####bbbb.", ".bbbbbbbb.", ".........."}},
    {"'F' at size 1 reading upward, over a checkerboard",
     'F',
     1,
     900,
     false,
     1,
     9,
     true,
     {".:.:.:.:.:", ":.:.:.:.:.", ".##:.:.:.:", ":#:.:.:.:.", ".#.###.:.:", ":#:.#.:#:.",
      ".#######.:", ":#######:.", ".#.:.:.#.:", ":.:.:.:.:."}},
    {"'L' at size 2, over a checkerboard",
     'L',
     2,
     0,
     false,
     1,
     1,
     true,
     {".:.:.:.:.:.:.:.:.:", ":########.:.:.:.:.", ".########:.:.:.:.:", ":.:####.:.:.:.:.:.",
      ".:.####:.:.:.:.:.:", ":.:####.:.:.:.:.:.", ".:.####:.:.:.:.:.:", ":.:####.:.:.:.:.:.",
      ".:.####:.:.:.:.:.:", ":.:####.:.:.:##.:.", ".:.####:.:.:.##:.:", ":.:####.:.:####.:.",
      ".:.####:.:.####:.:", ":##############.:.", ".##############:.:", ":.:.:.:.:.:.:.:.:.",
      ".:.:.:.:.:.:.:.:.:", ":.:.:.:.:.:.:.:.:."}},
    {"'!' at size 2 reading upward, opaque",
     '!',
     2,
     900,
     true,
     1,
     17,
     false,
     {"..................", ".bbbbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbbbb.",
      ".bbbbbbbbbbbbbbbb.", ".bb####bbbbbbbbbb.", ".bb####bbbbbbbbbb.", ".##########bb##bb.",
      ".##########bb##bb.", ".##########bb##bb.", ".##########bb##bb.", ".bb####bbbbbbbbbb.",
      ".bb####bbbbbbbbbb.", ".bbbbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbbbb.",
      ".bbbbbbbbbbbbbbbb.", ".................."}},
};

TEST(BitmapFont, GlyphsAreTheFontsBitsScaledAndTurned) {
  for (const GlyphCase& c : glyph_cases) {
    SCOPED_TRACE(c.name);
    const int size = static_cast<int>(c.expected.size());
    TextCanvas canvas(size, size);
    canvas.fill(c.checkered);
    ASSERT_NE(canvas.use(bitmap_font(c.scale, c.escapement)), nullptr);
    plat::set_bk_mode(canvas.dc(), c.opaque ? plat::BkMode::opaque : plat::BkMode::transparent);
    ASSERT_TRUE(canvas.out(c.x, c.y, std::string(1, c.byte)));
    EXPECT_EQ(canvas.map(), c.expected);
  }
}

TEST(BitmapFont, ACharacterIsEightByEightTimesTheScale) {
  for (const int scale : {1, 2, 3, 10}) {
    SCOPED_TRACE(scale);
    TextCanvas canvas(4, 4);
    plat::Font* font = canvas.use(bitmap_font(scale));
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->usable());
    EXPECT_TRUE(font->fixed_pitch());
    plat::TextSize size;
    ASSERT_TRUE(plat::get_text_extent(canvas.dc(), "ab\x01\xDB", 4, &size));
    EXPECT_EQ(size.width, 4 * 8 * scale);
    EXPECT_EQ(size.height, 8 * scale);
    plat::TextMetrics metrics;
    ASSERT_TRUE(plat::get_text_metrics(canvas.dc(), &metrics));
    // The baseline lies below the capitals' last row, the seventh.
    EXPECT_EQ(metrics.ascent, 7 * scale);
    EXPECT_EQ(metrics.descent, scale);
  }
}

// Where "Hi" at size 2 lies with its reference point at (40, 40).
const AlignCase align_cases[] = {
    {plat::ta_left | plat::ta_top, 0, {40, 40, 72, 56}},
    {plat::ta_center | plat::ta_baseline, 0, {24, 26, 56, 42}},
    {plat::ta_right | plat::ta_bottom, 0, {8, 24, 40, 40}},
    // Reading upward, the box along y: the characters' tops to the left.
    {plat::ta_left | plat::ta_top, 900, {40, 8, 56, 40}},
    {plat::ta_right | plat::ta_bottom, 900, {24, 40, 40, 72}},
    {plat::ta_center | plat::ta_baseline, 900, {26, 24, 42, 56}},
};

TEST(BitmapFont, TheAlignmentPlacesTheBoxAsForEveryFont) {
  text_test::expect_boxes([](int escapement) { return bitmap_font(2, escapement); }, "Hi", 40,
                          align_cases);
}

TEST(BitmapFont, OurOwnGlyphsDrawWhatTheFontLacks) {
  // Identical to (0xF0), which no 8 by 8 console font holds.
  TextCanvas canvas(10, 10);
  ASSERT_NE(canvas.use(bitmap_font(1)), nullptr);
  plat::set_bk_mode(canvas.dc(), plat::BkMode::transparent);
  ASSERT_TRUE(canvas.out(1, 1, "\xF0"));
  EXPECT_EQ(canvas.map(),
            (Lines{"..........", "..........", ".#######..", "..........", ".#######..",
                   "..........", ".#######..", "..........", "..........", ".........."}));
  // Each of the five, and each Greek letter of ours, draws its rows.
  for (const unsigned char byte : {0x9E, 0xA9, 0xE0, 0xE2, 0xE3, 0xE4, 0xE5, 0xE7, 0xE8, 0xE9, 0xEA,
                                   0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0}) {
    SCOPED_TRACE(static_cast<int>(byte));
    const plat::OwnGlyph* own = plat::own_glyph(byte);
    ASSERT_NE(own, nullptr);
    canvas.fill(false);
    ASSERT_TRUE(canvas.out(1, 1, std::string(1, static_cast<char>(byte))));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(canvas.pixel(1 + x, 1 + y) == text_test::red,
                  ((own->rows[y] >> (7 - x)) & 1) != 0)
            << x << ", " << y;
  }
  EXPECT_EQ(plat::own_glyph('A'), nullptr);
}

TEST(BitmapFont, TheTrianglesAreTheConsoleFontsGlyphsOfTheirCharacters) {
  // The console font gives the solid triangles and the arrows one glyph each: 0x10 and
  // 0x1A, 0x11 and 0x1B, 0x1E and 0x18, 0x1F and 0x19 draw alike.
  for (const auto& [a, b] : {std::pair{0x10, 0x1A}, {0x11, 0x1B}, {0x1E, 0x18}, {0x1F, 0x19}}) {
    TextCanvas first(8, 8), second(8, 8);
    ASSERT_NE(first.use(bitmap_font(1)), nullptr);
    ASSERT_NE(second.use(bitmap_font(1)), nullptr);
    ASSERT_TRUE(first.out(0, 0, std::string(1, static_cast<char>(a))));
    ASSERT_TRUE(second.out(0, 0, std::string(1, static_cast<char>(b))));
    EXPECT_EQ(first.map(), second.map()) << a;
    EXPECT_NE(first.map(), Lines(8, "bbbbbbbb")) << a;
  }
}

TEST(BitmapFont, AMissingFileIsSaidOnceAndItsFontDrawsNothing) {
  plat::FontRequest request = bitmap_font(1);
  request.file = "no-such-font.psf";
  testing::internal::CaptureStderr();
  TextCanvas canvas(16, 16);
  plat::Font* font = canvas.use(request);
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->usable());
  ASSERT_NE(canvas.use(request), nullptr);
  EXPECT_TRUE(canvas.out(0, 0, "A"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "fonts: no-such-font.psf is missing from the faces folder; text in its font is not "
            "drawn\n");
  EXPECT_EQ(canvas.map(), Lines(16, "................"));
  plat::TextSize size;
  ASSERT_TRUE(plat::get_text_extent(canvas.dc(), "A", 1, &size));
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);
}

}  // namespace
