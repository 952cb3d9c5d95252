// A context's origin, clip rectangle and mix mode, and user-style pens, through the
// platform's API: every figure, fill, pixel and block copy lands moved by the origin
// and only inside the clip; patterns stay aligned to the device; clips narrow; the XOR
// mix applies to pens and insides but not to fills, pixels or copies.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/platform.h"

namespace {

using plat::Point;
using plat::Rect;
using Lines = std::vector<std::string>;

// The two colours must differ from each other and from zero, because map() tells pen, brush and
// untouched black apart by exact pixel value.
constexpr plat::Colour ink = plat::rgb(255, 255, 255), paper = plat::rgb(0, 0, 200);

// A memory context with a bitmap of its own, a white pen and a blue solid brush.
class Canvas {
 public:
  // Initialisers run in the order the members are declared, so dc_ exists before the bitmap is
  // made from it. Nothing draws on the bitmap until select_object ties it to the context.
  Canvas(int width, int height)
      : dc_(plat::create_compatible_dc(nullptr)),
        bitmap_(plat::create_compatible_bitmap(dc_, width, height)),
        pen_(plat::create_pen(plat::Pen::Style::solid, 1, ink)),
        brush_(plat::create_solid_brush(paper)) {
    plat::select_object(dc_, bitmap_);
    plat::select_object(dc_, pen_);
    plat::select_object(dc_, brush_);
  }
  // The context goes first, so it no longer holds the bitmap, pen or brush when they are deleted.
  ~Canvas() {
    plat::delete_dc(dc_);
    plat::delete_object(bitmap_);
    plat::delete_object(pen_);
    plat::delete_object(brush_);
  }
  // The destructor deletes raw pointers, so a copy would delete the same four objects twice.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  plat::Dc* dc() const { return dc_; }
  plat::Brush* brush() const { return brush_; }
  std::uint32_t& at(int x, int y) { return bitmap_->pixels[y * bitmap_->width + x]; }
  // '#' the pen, 'o' the brush, '.' black, '?' anything else.
  Lines map() const {
    // One string per bitmap row, top row first, so expected pictures can be written as literals
    // and a failed comparison prints readable rows.
    Lines lines;
    for (int y = 0; y < bitmap_->height; ++y) {
      std::string row;
      for (int x = 0; x < bitmap_->width; ++x) {
        const std::uint32_t p = bitmap_->pixels[y * bitmap_->width + x];
        row += p == 0 ? '.' : p == ink ? '#' : p == paper ? 'o' : '?';
      }
      lines.push_back(row);
    }
    return lines;
  }

 private:
  plat::Dc* dc_;
  plat::Bitmap* bitmap_;
  plat::Pen* pen_;
  plat::Brush* brush_;
};

class PlatformLines : public ::testing::Test {
 protected:
  // Runs before each test body, so the environment is settled before any Canvas is made. The final
  // 1 makes setenv replace a value inherited from the shell.
  void SetUp() override {
    ::setenv("BGI_BACKEND", "headless", 1);
    ::setenv("BGI_SCREEN", "320x200", 1);
    ::unsetenv("BGI_SCRIPT");
    ::unsetenv("BGI_REPLY");
  }
};

// Each draws at (x, y) + the figure's own coordinates.
struct PlacedCase {
  const char* name;
  // The lambdas below capture nothing, which is what lets them convert to this plain function
  // pointer.
  void (*draw)(Canvas& c, int x, int y);
};

const PlacedCase placed_cases[] = {
    {"fill_rect",
     [](Canvas& c, int x, int y) {
       // Right and bottom edges are exclusive: at (5, 4) this fills columns 4..10 and rows 4..8,
       // so the clip used below cuts off column 10 and row 8.
       plat::fill_rect(c.dc(), {x - 1, y, x + 6, y + 5}, c.brush());
     }},
    {"polyline",
     [](Canvas& c, int x, int y) {
       // At (5, 4) the corners are (3, 3), (12, 6) and (5, 10), all outside the clip used below,
       // so the lines themselves have to be cut.
       const Point points[] = {{x - 2, y - 1}, {x + 7, y + 2}, {x, y + 6}};
       plat::polyline(c.dc(), points, 3);
     }},
    {"arc", [](Canvas& c, int x,
               int y) { plat::arc(c.dc(), x - 3, y - 2, x + 6, y + 7, x + 6, y, x - 3, y + 7); }},
    {"ellipse", [](Canvas& c, int x, int y) { plat::ellipse(c.dc(), x - 2, y - 2, x + 7, y + 6); }},
    {"set_pixel",
     [](Canvas& c, int x, int y) {
       // Division truncates toward zero, so i = -2 gives row y - 1 while both -1 and 0 give row y.
       for (int i = -2; i < 8; ++i) plat::set_pixel(c.dc(), x + i, y + i / 2, ink);
     }},
    {"bit_blt",
     [](Canvas& c, int x, int y) {
       Canvas source(4, 4);
       plat::fill_rect(source.dc(), {0, 0, 4, 4}, source.brush());
       // Six columns starting at source column 1 run past the 4-wide source. The test only
       // compares one placement with another, so it does not fix what those extra columns become.
       plat::bit_blt(c.dc(), x - 1, y + 1, 6, 3, source.dc(), 1, 0);
     }},
};

TEST_F(PlatformLines, TheOriginMovesAndTheClipBoundsEveryFigure) {
  for (const PlacedCase& c : placed_cases) {
    SCOPED_TRACE(c.name);
    // Moved by the origin: as if drawn at the moved coordinates.
    Canvas moved(16, 14), shifted(16, 14);
    ASSERT_TRUE(plat::set_viewport_org(moved.dc(), 5, 4));
    c.draw(moved, 0, 0);
    c.draw(shifted, 5, 4);
    EXPECT_EQ(moved.map(), shifted.map());
    // Clipped: the same pixels inside the clip (device columns 4..9, rows 3..7), none
    // outside.
    Canvas clipped(16, 14);
    plat::set_viewport_org(clipped.dc(), 5, 4);
    // The rectangle is given relative to the origin: {-1, -1, 5, 4} moved by (5, 4) is {4, 3, 10,
    // 8} on the device.
    EXPECT_EQ(plat::intersect_clip_rect(clipped.dc(), {-1, -1, 5, 4}), plat::ClipKind::rectangle);
    c.draw(clipped, 0, 0);
    // Built from the unclipped drawing, so clipping may only remove pixels; a figure reshaped to
    // fit the clip would fail.
    Lines expected = shifted.map();
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 16; ++x)
        if (x < 4 || x > 9 || y < 3 || y > 7) expected[y][x] = '.';
    EXPECT_EQ(clipped.map(), expected);
    // Without the clip and at origin (0, 0) again, the figure lands where it says.
    Canvas reset(16, 14), plain(16, 14);
    plat::set_viewport_org(reset.dc(), 5, 4);
    // This leaves a single device pixel, (5, 4), so the comparison below fails unless reset_clip
    // really lifts the clip.
    plat::intersect_clip_rect(reset.dc(), {0, 0, 1, 1});
    Point previous;
    plat::set_viewport_org(reset.dc(), 0, 0, &previous);
    EXPECT_EQ(previous.x, 5);
    EXPECT_EQ(previous.y, 4);
    ASSERT_TRUE(plat::reset_clip(reset.dc()));
    c.draw(reset, 3, 3);
    c.draw(plain, 3, 3);
    EXPECT_EQ(reset.map(), plain.map());
  }
}

TEST_F(PlatformLines, ClipsNarrowAndMayLeaveNothing) {
  Canvas canvas(8, 4);
  EXPECT_EQ(plat::intersect_clip_rect(canvas.dc(), {1, 0, 6, 4}), plat::ClipKind::rectangle);
  plat::set_viewport_org(canvas.dc(), 2, 1);  // the clip stays where it was on the device
  // Moved by (2, 1) this is {2, 1, 10, 3}. Intersected with the earlier columns 1..5 and rows
  // 0..3, it leaves columns 2..5 and rows 1..2.
  EXPECT_EQ(plat::intersect_clip_rect(canvas.dc(), {0, 0, 8, 2}), plat::ClipKind::rectangle);
  plat::set_viewport_org(canvas.dc(), 0, 0);
  plat::fill_rect(canvas.dc(), {0, 0, 8, 4}, canvas.brush());
  EXPECT_EQ(canvas.map(), (Lines{"........", "..oooo..", "..oooo..", "........"}));
  // A pixel outside the clip is reported through the return value as well as left undrawn.
  EXPECT_EQ(plat::set_pixel(canvas.dc(), 0, 1, ink), plat::invalid_colour);
  // Columns 6..7 miss the remaining 2..5. An empty clip blocks all drawing and must not be taken
  // for having no clip, so the picture below stays unchanged.
  EXPECT_EQ(plat::intersect_clip_rect(canvas.dc(), {6, 0, 8, 4}), plat::ClipKind::empty);
  plat::fill_rect(canvas.dc(), {0, 0, 8, 4}, canvas.brush());
  plat::set_pixel(canvas.dc(), 7, 3, ink);
  EXPECT_EQ(canvas.map(), (Lines{"........", "..oooo..", "..oooo..", "........"}));
  EXPECT_EQ(plat::intersect_clip_rect(nullptr, {0, 0, 1, 1}), plat::ClipKind::invalid);
  EXPECT_EQ(plat::last_error(), plat::Error::invalid_handle);
  EXPECT_FALSE(plat::set_viewport_org(nullptr, 0, 0));
  EXPECT_FALSE(plat::reset_clip(nullptr));
}

TEST_F(PlatformLines, PatternsStayAlignedToTheDeviceUnderAnOriginAndAClip) {
  plat::Bitmap* bits = plat::create_bitmap(8, 8, 1, 1, nullptr);
  // Each row takes two bytes, hence y * 2. The set bit moves one place right per row, from 0x80 to
  // 0x01, which makes a diagonal. A pattern that followed the origin (3, 2) would land one column
  // off and show up in the comparison.
  for (int y = 0; y < 8; ++y)
    bits->bits[static_cast<std::size_t>(y * 2)] = static_cast<std::uint8_t>(0x80 >> y);
  plat::Brush* stairs = plat::create_pattern_brush(bits);
  Canvas aligned(16, 12), moved(16, 12);
  for (Canvas* c : {&aligned, &moved}) {
    plat::set_text_color(c->dc(), ink);
    plat::set_bk_color(c->dc(), paper);
  }
  plat::fill_rect(aligned.dc(), {3, 2, 14, 11}, stairs);
  plat::set_viewport_org(moved.dc(), 3, 2);
  plat::intersect_clip_rect(moved.dc(), {0, 0, 11, 9});
  // On the device this covers the whole 16 by 12 bitmap, so the clip alone, {3, 2, 14, 11} there,
  // cuts it to the rectangle filled on the other canvas.
  plat::fill_rect(moved.dc(), {-3, -2, 13, 10}, stairs);
  EXPECT_EQ(moved.map(), aligned.map());
  plat::delete_object(stairs);
  plat::delete_object(bits);
}

TEST_F(PlatformLines, XorMixesPensAndInsidesButNotFillsPixelsOrCopies) {
  Canvas canvas(8, 3);
  // set_rop2 returns the mode it replaces, which also shows that a new context starts in copy_pen.
  EXPECT_EQ(plat::set_rop2(canvas.dc(), plat::Rop2::xor_pen), plat::Rop2::copy_pen);
  const Point points[] = {{0, 0}, {8, 0}};
  plat::polyline(canvas.dc(), points, 2);
  // Fills and pixels are drawn twice because an exclusive-or would cancel itself and leave black;
  // a plain write leaves the colour.
  plat::fill_rect(canvas.dc(), {0, 1, 4, 2}, canvas.brush());
  plat::fill_rect(canvas.dc(), {0, 1, 4, 2}, canvas.brush());
  plat::set_pixel(canvas.dc(), 6, 1, ink);
  plat::set_pixel(canvas.dc(), 6, 1, ink);
  EXPECT_EQ(canvas.map(), (Lines{"########", "oooo..#.", "........"}));
  // The second pass over the same line turns white back to black, clearing row 0.
  plat::polyline(canvas.dc(), points, 2);
  plat::ellipse(canvas.dc(), 0, 0, 8, 3);  // outline and inside exclusive-ored too
  // The repeat undoes the first ellipse exactly, even where it crossed the blue cells and the
  // white pixel.
  plat::ellipse(canvas.dc(), 0, 0, 8, 3);
  EXPECT_EQ(canvas.map(), (Lines{"........", "oooo..#.", "........"}));
  EXPECT_EQ(plat::set_rop2(canvas.dc(), plat::Rop2::copy_pen), plat::Rop2::xor_pen);
  EXPECT_EQ(plat::set_rop2(canvas.dc(), plat::Rop2{3}), plat::Rop2::invalid);
  EXPECT_EQ(plat::last_error(), plat::Error::invalid_argument);
  EXPECT_EQ(plat::set_rop2(nullptr, plat::Rop2::copy_pen), plat::Rop2::invalid);
}

TEST_F(PlatformLines, AStyledPenDashesPolylinesButNotCurves) {
  Canvas canvas(12, 8);
  // The pattern is read from its highest bit, one bit per pixel here: 0xE0E0 is 11100000 twice, so
  // three pixels on, five off, giving "###.....###." over 12 columns.
  plat::Pen* dashed = plat::create_styled_pen(1, ink, 0xE0E0);
  ASSERT_NE(dashed, nullptr);
  EXPECT_EQ(dashed->style, plat::Pen::Style::user);
  EXPECT_EQ(dashed->pattern, 0xE0E0);
  plat::Object* old = plat::select_object(canvas.dc(), dashed);
  const Point points[] = {{0, 0}, {12, 0}};
  plat::polyline(canvas.dc(), points, 2);
  plat::arc(canvas.dc(), 0, 2, 12, 8, 12, 5, 12, 5);
  Canvas solid(12, 8);
  // Drawn with the canvas's own solid pen, this gives the rows the dashed pen must match. The arc
  // starts at row 2, clear of the line in row 0.
  plat::arc(solid.dc(), 0, 2, 12, 8, 12, 5, 12, 5);
  Lines expected = solid.map();
  expected[0] = "###.....###.";
  EXPECT_EQ(canvas.map(), expected);
  // Puts the original pen back first, so the dashed one is not selected when it is deleted.
  plat::select_object(canvas.dc(), old);
  EXPECT_TRUE(plat::delete_object(dashed));
  // A width of 0 is raised to 1.
  plat::Pen* thin = plat::create_styled_pen(0, ink, 0x0F0F);
  EXPECT_EQ(thin->width, 1);
  plat::delete_object(thin);
}

}  // namespace
