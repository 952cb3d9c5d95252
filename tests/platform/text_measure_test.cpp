// Text measures in the platform layer, through a memory context: a string's extent is
// exactly the box text out fills (upright and turned), the font's metrics are its cell
// above and below the baseline, and the edges (no font, bad arguments).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

// Measures text in an off-screen context and compares the results with the selected font's glyph
// advances, ascent and descent. The fixture gives each test a new context over a yellow bitmap,
// and use() adds a font where a test needs one. The drawing test then takes whatever is no longer
// yellow as the text's box, so the background colour must differ from yellow for spaces to show.
constexpr std::uint32_t yellow = 0xFFFF00;

// A memory context on a 240 by 160 bitmap filled yellow; text on a blue background.
class Measure : public ::testing::Test {
 protected:
  static constexpr int width = 240, height = 160;

  void SetUp() override {
    dc = plat::create_compatible_dc(nullptr);
    bitmap = plat::create_compatible_bitmap(dc, width, height);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(bitmap, nullptr);
    plat::select_object(dc, bitmap);
    plat::set_bk_color(dc, 0x0000FF);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), yellow);
  }
  void TearDown() override {
    // The context goes first, so the bitmap and font are no longer selected in it when they are
    // deleted.
    plat::delete_dc(dc);
    plat::delete_object(bitmap);
    if (font != nullptr) plat::delete_object(font);
  }

  // The escapement is in tenths of a degree: 900 is a quarter turn.
  void use(int escapement) {
    font = plat::create_font({.height = -20,
                              .width = 9,
                              .escapement = escapement,
                              .orientation = escapement,
                              .face = "Arial"});
    ASSERT_NE(font, nullptr);
    plat::select_object(dc, font);
  }

  // The bounding box of what was drawn.
  plat::Rect drawn() const {
    // Starts inside out, so the first drawn pixel sets all four sides. With nothing drawn the
    // width stays 0 - 240 = -240, which matches no extent.
    plat::Rect r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (bitmap->pixels[static_cast<std::size_t>(y) * width + x] != yellow) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          // Right and bottom are exclusive: a lone pixel at x = 5 gives left 5, right 6 and width
          // 1.
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }

  plat::Dc* dc = nullptr;
  plat::Bitmap* bitmap = nullptr;
  // Null until use() runs; TearDown then has no font to delete.
  plat::Font* font = nullptr;
};

struct ExtentCase {
  int escapement;
  bool upright;  // the box lies along x (else along y)
};
const ExtentCase extent_cases[] = {{0, true}, {900, false}, {1800, true}, {2700, false}};

TEST_F(Measure, TheExtentIsTheBoxThatTextOutFills) {
  // Spaces draw the box alone.
  const char* text = "     ";
  for (const ExtentCase& c : extent_cases) {
    SCOPED_TRACE(c.escapement);
    if (font != nullptr) plat::delete_object(font);
    use(c.escapement);
    // Clears the previous angle's box, which drawn() would otherwise merge with the new one.
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), yellow);
    plat::TextSize size;
    ASSERT_TRUE(plat::get_text_extent(dc, text, 5, &size));
    int advance = 0;
    for (int i = 0; i < 5; ++i) advance += font->glyph(' ').advance;
    EXPECT_EQ(size.width, advance);
    EXPECT_EQ(size.height, font->ascent() + font->descent());
    // Starts at the bitmap's centre, leaving about 80 pixels or more in each direction, because a
    // clipped box would come out smaller than the extent.
    ASSERT_TRUE(plat::text_out(dc, 120, 80, text, 5));
    const plat::Rect r = drawn();
    // The extent is measured along the text, so a quarter turn swaps which side of the box it
    // matches.
    EXPECT_EQ(r.right - r.left, c.upright ? size.width : size.height);
    EXPECT_EQ(r.bottom - r.top, c.upright ? size.height : size.width);
  }
}

TEST_F(Measure, AnEmptyStringHasTheFontsHeightAndNoWidth) {
  use(0);
  // Preset to 7 so that a call leaving the size untouched fails the checks.
  plat::TextSize size{7, 7};
  // Null bytes are accepted only because the length is zero; with length 1 they are an invalid
  // argument.
  ASSERT_TRUE(plat::get_text_extent(dc, nullptr, 0, &size));
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, font->ascent() + font->descent());
  // A zero byte within the length counts like any other.
  plat::TextSize one, two;
  ASSERT_TRUE(plat::get_text_extent(dc, "a", 1, &one));
  ASSERT_TRUE(plat::get_text_extent(dc, "a\0a", 3, &two));
  // Stopping at the zero byte would give the width of one 'a' instead of two plus the zero glyph.
  EXPECT_EQ(two.width, 2 * one.width + font->glyph(0).advance);
}

TEST_F(Measure, MetricsAreTheCellAboveAndBelowTheBaseline) {
  // A turned font shows that metrics describe the cell itself, not its rotated box.
  use(900);
  plat::TextMetrics m;
  ASSERT_TRUE(plat::get_text_metrics(dc, &m));
  EXPECT_EQ(m.ascent, font->ascent());
  EXPECT_EQ(m.descent, font->descent());
  EXPECT_EQ(m.height, m.ascent + m.descent);
  EXPECT_GE(m.height, 20);
}

TEST_F(Measure, WithoutAFontEverythingMeasuresZero) {
  // No use() here: measuring without a font succeeds and overwrites these nonzero presets with
  // zeros.
  plat::TextSize size{5, 5};
  EXPECT_TRUE(plat::get_text_extent(dc, "abc", 3, &size));
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);
  plat::TextMetrics m{1, 1, 1};
  EXPECT_TRUE(plat::get_text_metrics(dc, &m));
  EXPECT_EQ(m.ascent + m.descent + m.height, 0);
}

TEST_F(Measure, BadArgumentsFailWithTheirReasons) {
  use(0);
  plat::TextSize size;
  plat::TextMetrics m;
  struct Case {
    const char* name;
    std::function<bool()> call;
    plat::Error reason;
  };
  // Each row breaks a single argument, so the expected reason has one possible cause.
  const Case cases[] = {
      {"extent, null context", [&] { return plat::get_text_extent(nullptr, "a", 1, &size); },
       plat::Error::invalid_handle},
      {"extent, negative length", [&] { return plat::get_text_extent(dc, "a", -1, &size); },
       plat::Error::invalid_argument},
      {"extent, null bytes", [&] { return plat::get_text_extent(dc, nullptr, 1, &size); },
       plat::Error::invalid_argument},
      {"extent, null size", [&] { return plat::get_text_extent(dc, "a", 1, nullptr); },
       plat::Error::invalid_argument},
      {"metrics, null context", [&] { return plat::get_text_metrics(nullptr, &m); },
       plat::Error::invalid_handle},
      {"metrics, null result", [&] { return plat::get_text_metrics(dc, nullptr); },
       plat::Error::invalid_argument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each call, so a reason left by the previous row cannot pass for this one.
    plat::set_last_error(plat::Error::none);
    EXPECT_FALSE(c.call());
    EXPECT_EQ(plat::last_error(), c.reason);
  }
}

}  // namespace
