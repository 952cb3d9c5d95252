// Pie, polygon, flood fill and get pixel through a memory context: the context's pen,
// brush and colours reach the pixels, the flood fill keeps to the rectangle it is
// given, and the calls fail by the platform's rule.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/platform.h"

namespace {

using Rows = std::vector<std::string>;

// Draws small figures through a memory context and compares the bitmap's pixels with maps of
// letters. The fixture gives each test a fresh 10 by 8 bitmap, a red pen and a blue brush, all
// selected into one context, so that what a call draws lands in pixels that rows() reads back
// directly. Calls that should leave a given error, or none, are checked through the last error,
// which outlives a call and so is reset before each such check.
constexpr plat::Colour red = plat::rgb(255, 0, 0), blue = plat::rgb(0, 0, 255);
constexpr plat::Colour white = plat::rgb(255, 255, 255);

class FillsDc : public ::testing::Test {
 protected:
  static constexpr int width = 10, height = 8;
  void SetUp() override {
    dc = plat::create_compatible_dc(nullptr);
    bitmap = plat::create_compatible_bitmap(dc, width, height);
    // Must come before any drawing: the figures go to the context, while the tests read this
    // bitmap's own pixels.
    plat::select_object(dc, bitmap);
    pen = plat::create_pen(plat::Pen::Style::solid, 1, red);
    brush = plat::create_solid_brush(blue);
    plat::select_object(dc, pen);
    plat::select_object(dc, brush);
  }
  void TearDown() override {
    // The context goes first, so that none of the three objects is still selected in a live
    // context when it is deleted.
    plat::delete_dc(dc);
    for (plat::Object* o : std::vector<plat::Object*>{bitmap, pen, brush}) plat::delete_object(o);
  }
  // '.' black, 'R' red, 'B' blue, 'W' white, '?' anything else.
  Rows rows() const {
    Rows out;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) {
        // The rows follow each other without padding: pixel (2, 3) is element 3 * 10 + 2 = 32.
        const std::uint32_t p = bitmap->pixels[y * width + x];
        row += p == 0 ? '.' : p == red ? 'R' : p == blue ? 'B' : p == white ? 'W' : '?';
      }
      out.push_back(row);
    }
    return out;
  }

  plat::Dc* dc = nullptr;
  plat::Bitmap* bitmap = nullptr;
  plat::Pen* pen = nullptr;
  plat::Brush* brush = nullptr;
};

TEST_F(FillsDc, PieAndPolygonTakeTheSelectedPenAndBrush) {
  // From the centre (4, 4) the first ray points right and the second straight up; the pie is the
  // quarter between them, counterclockwise. Its radii lie on row 4 and column 4, and the arc ends
  // at column 7, as the box's right side, 8, is exclusive.
  ASSERT_TRUE(
      plat::pie(dc, plat::WideRect{0, 0, 8, 8}, plat::WidePoint{8, 4}, plat::WidePoint{4, 0}));
  EXPECT_EQ(rows(), (Rows{"....RR....", "....RBR...", "....RBBR..", "....RBBR..", "....RRRR..",
                          "..........", "..........", ".........."}));
  // Starts on row 5, just below the pie, so neither figure disturbs the other's rows.
  const plat::Point triangle[] = {{0, 5}, {6, 5}, {0, 7}};
  ASSERT_TRUE(plat::polygon(dc, triangle, 3));
  EXPECT_EQ(rows()[5], "RRRRRRR...");
  // The left edge at column 0, one inside pixel, then the slanted edge's step over columns 2 to 4.
  EXPECT_EQ(rows()[6], "RBRRR.....");
}

TEST_F(FillsDc, FloodFillPaintsThePatternInTheContextsColoursWithinItsRectangle) {
  // A red frame round the middle; a pattern brush of alternate columns.
  const plat::Point frame[] = {{1, 1}, {8, 1}, {8, 6}, {1, 6}, {1, 1}};
  // The fifth point repeats the first to close the frame; a gap would let the fill through.
  plat::polyline(dc, frame, 5);
  // Each of the 8 rows takes two bytes, and only the first holds its 8 pixels. 0xAA sets the even
  // columns: a 1 bit takes the background colour, blue, and a 0 bit the text colour, white.
  const std::uint8_t bits[16] = {0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF,
                                 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF, 0xAA, 0xFF};
  plat::Bitmap* mono = plat::create_bitmap(8, 8, 1, 1, bits);
  plat::Brush* pattern = plat::create_pattern_brush(mono);
  plat::select_object(dc, pattern);
  plat::set_text_color(dc, white);
  plat::set_bk_color(dc, blue);
  // The right side is exclusive: the fill ends at column 5, leaving columns 6 and 7 black inside
  // the frame.
  const plat::Rect within{0, 0, 6, height};
  ASSERT_TRUE(plat::ext_flood_fill(dc, 3, 3, red, plat::FloodType::border, &within));
  EXPECT_EQ(rows(), (Rows{"..........", ".RRRRRRRR.", ".RBWBW..R.", ".RBWBW..R.", ".RBWBW..R.",
                          ".RBWBW..R.", ".RRRRRRRR.", ".........."}));
  // Outside the frame, the whole bitmap round it.
  ASSERT_TRUE(plat::ext_flood_fill(dc, 0, 0, red));
  EXPECT_EQ(rows()[0], "BWBWBWBWBW");
  // Columns 0 and 9 are new; between the frame's sides the first fill's pixels and its black rest
  // stay as they were.
  EXPECT_EQ(rows()[2], "BRBWBW..RW");
  // Puts the fixture's brush back, so the pattern is no longer selected when it is deleted.
  plat::select_object(dc, brush);
  plat::delete_object(pattern);
  plat::delete_object(mono);
}

TEST_F(FillsDc, GetPixelReadsTheBitmap) {
  plat::set_pixel(dc, 2, 3, red);
  EXPECT_EQ(plat::get_pixel(dc, 2, 3), red);
  EXPECT_EQ(plat::get_pixel(dc, 0, 0), plat::rgb(0, 0, 0));
  plat::set_last_error(plat::Error::none);
  EXPECT_EQ(plat::get_pixel(dc, width, 0), plat::invalid_colour);
  // Multiplying such a row by the width before checking the range would overflow an int.
  EXPECT_EQ(plat::get_pixel(dc, INT_MIN, INT_MAX), plat::invalid_colour);
  EXPECT_EQ(plat::last_error(), plat::Error::none) << "a point outside is no failure";
}

TEST_F(FillsDc, BadArgumentsFail) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing.
    bool (*call)(plat::Dc*);
    bool null_dc;
    plat::Error error;
  };
  // Static, because a lambda without captures can still use it.
  static const plat::Point points[] = {{0, 0}, {4, 0}, {0, 4}};
  const Case cases[] = {
      {"pie without a context",
       [](plat::Dc*) {
         return plat::pie(nullptr, plat::WideRect{0, 0, 4, 4}, {4, 2}, {2, 0});
       },
       true, plat::Error::invalid_handle},
      {"polygon without a context", [](plat::Dc*) { return plat::polygon(nullptr, points, 3); },
       true, plat::Error::invalid_handle},
      {"polygon without points", [](plat::Dc* d) { return plat::polygon(d, nullptr, 3); }, false,
       plat::Error::invalid_argument},
      {"polygon of a negative count", [](plat::Dc* d) { return plat::polygon(d, points, -1); },
       false, plat::Error::invalid_argument},
      {"flood fill without a context",
       [](plat::Dc*) { return plat::ext_flood_fill(nullptr, 1, 1, red); }, true,
       plat::Error::invalid_handle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::set_last_error(plat::Error::none);
    EXPECT_FALSE(c.call(dc));
    EXPECT_EQ(plat::last_error(), c.error);
  }
  plat::set_last_error(plat::Error::none);
  // The same return value as for a point outside, but here the error is set: only the last error
  // tells the two apart.
  EXPECT_EQ(plat::get_pixel(nullptr, 0, 0), plat::invalid_colour);
  EXPECT_EQ(plat::last_error(), plat::Error::invalid_handle);
  // A start on the border colour is no failure: nothing is filled.
  plat::set_pixel(dc, 1, 1, red);
  plat::set_last_error(plat::Error::none);
  EXPECT_TRUE(plat::ext_flood_fill(dc, 1, 1, red));
  EXPECT_EQ(plat::last_error(), plat::Error::none);
  // No other border stands in the way, so a fill that did start would have turned this row blue.
  EXPECT_EQ(rows()[0], "..........");
}

}  // namespace
