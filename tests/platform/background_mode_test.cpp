// The background mode of text through a memory context: opaque (the default) paints
// the string's box in the background colour, transparent paints only the glyphs'
// pixels in the text colour and leaves every other pixel as it was, for each kind of
// font; and the mode's bad arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_canvas.h"

namespace {

using text_test::TextCanvas;

struct ModeCase {
  const char* name;
  plat::FontRequest request;
};

std::vector<ModeCase> mode_cases() {
  plat::FontRequest outline;
  outline.height = -20;
  outline.face = "Arial";
  outline.quality = plat::nonantialiased_quality;  // two colours only
  outline.escapement = outline.orientation = 900;
  return {{"an outline font reading upward", outline},
          {"the bitmap font at size 2", text_test::bitmap_font(2)},
          {"a stroke font", text_test::stroke_font("futural.jhf", 20)}};
}

TEST(BackgroundMode, TransparentTextPaintsOnlyItsGlyphs) {
  for (const ModeCase& c : mode_cases()) {
    SCOPED_TRACE(c.name);
    for (const bool transparent : {false, true}) {
      SCOPED_TRACE(transparent ? "transparent" : "opaque");
      TextCanvas canvas(60, 60), before(60, 60);
      canvas.fill(true);
      before.fill(true);
      ASSERT_NE(canvas.use(c.request), nullptr);
      if (transparent) {
        EXPECT_EQ(plat::set_bk_mode(canvas.dc(), plat::BkMode::transparent), plat::BkMode::opaque);
      }
      plat::set_text_align(canvas.dc(), plat::ta_center | plat::ta_baseline);
      ASSERT_TRUE(canvas.out(30, 30, "Hi"));
      int ink = 0, background = 0, other = 0;
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
          const std::uint32_t p = canvas.pixel(x, y);
          if (p == text_test::red)
            ++ink;
          else if (p == text_test::blue)
            ++background;
          else if (p != before.pixel(x, y))
            ++other;
        }
      EXPECT_GT(ink, 10);
      EXPECT_EQ(other, 0);
      if (transparent) {
        EXPECT_EQ(background, 0);
      } else {
        EXPECT_GT(background, ink);
      }
    }
  }
}

TEST(BackgroundMode, AContextStartsOpaqueAndRefusesBadModes) {
  TextCanvas canvas(4, 4);
  EXPECT_EQ(plat::set_bk_mode(canvas.dc(), plat::BkMode::opaque), plat::BkMode::opaque);
  EXPECT_EQ(plat::set_bk_mode(canvas.dc(), plat::BkMode::transparent), plat::BkMode::opaque);
  EXPECT_EQ(plat::set_bk_mode(canvas.dc(), plat::BkMode::transparent), plat::BkMode::transparent);
  EXPECT_EQ(plat::set_bk_mode(canvas.dc(), plat::BkMode::invalid), plat::BkMode::invalid);
  EXPECT_EQ(plat::last_error(), plat::Error::invalid_argument);
  EXPECT_EQ(plat::set_bk_mode(canvas.dc(), static_cast<plat::BkMode>(7)), plat::BkMode::invalid);
  EXPECT_EQ(plat::set_bk_mode(nullptr, plat::BkMode::opaque), plat::BkMode::invalid);
  EXPECT_EQ(plat::last_error(), plat::Error::invalid_handle);
  // The refused calls left the mode as it was.
  EXPECT_EQ(plat::set_bk_mode(canvas.dc(), plat::BkMode::opaque), plat::BkMode::transparent);
  // A new context is opaque.
  TextCanvas other(4, 4);
  EXPECT_EQ(plat::set_bk_mode(other.dc(), plat::BkMode::opaque), plat::BkMode::opaque);
}

}  // namespace
