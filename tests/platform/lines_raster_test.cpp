// The rasterizer's line styles and mixes as pixel maps: patterned polylines (1-pixel
// and wide, the pattern running on across segments and through clipping), polylines
// moved by an offset, exclusive-or strokes and insides (drawn twice they restore what
// was there, and a wide polyline changes each pixel once), and patterns of a part of
// a bitmap kept aligned to the device's origin.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace {

using plat::Point;
using plat::Rect;
using plat::WidePoint;
using plat::WideRect;
using plat::raster::Paint;
using plat::raster::Stroke;
using plat::raster::Target;
using Lines = std::vector<std::string>;

// '.' the background, '#' the ink, 'o' a fill's or pattern's 0 bits, '-' its 1 bits.
constexpr std::uint32_t background = 0x000000, ink = 0xFFFFFF, fill = 0x00FF00, clear = 0x0000FF;

// Owns a row-major pixel buffer whose stride is its width. The targets it hands out point straight
// into pixels_, so the canvas must outlive them.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width * height), background) {}
  // The first row gives the width, and at(0) throws on a picture with no rows. Later rows must be
  // at least as long, because picture[y][x] is read without a length check.
  explicit Canvas(const Lines& picture)
      : Canvas(static_cast<int>(picture.at(0).size()), static_cast<int>(picture.size())) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) pixels_[index(x, y)] = pixel_of(picture[y][x]);
  }
  Target target() { return Target{pixels_.data(), width_, height_, width_}; }
  // The part from (x, y) on, as a clip rectangle gives it: its patterns keep the
  // phase of the whole bitmap.
  Target part(int x, int y, int w, int h) {
    // The stride stays that of the whole bitmap, so a step down in the part keeps its column. For
    // part(3, 2, 11, 10) on a canvas 16 wide the first pixel is 2 * 16 + 3 = 35 and the next row
    // starts at 51.
    return Target{pixels_.data() + index(x, y), w, h, width_, x, y};
  }
  Lines map() const {
    Lines lines;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) row += symbol_of(pixels_[index(x, y)]);
      lines.push_back(row);
    }
    return lines;
  }

 private:
  static char symbol_of(std::uint32_t p) {
    switch (p) {
      case background:
        return '.';
      case ink:
        return '#';
      case fill:
        return 'o';
      case clear:
        return '-';
    }
    // A colour outside the four shows as '?', so a wrong mix stands out in the map: ink
    // exclusive-or fill gives 0xFF00FF.
    return '?';
  }
  static std::uint32_t pixel_of(char c) {
    switch (c) {
      case '#':
        return ink;
      case 'o':
        return fill;
      case '-':
        return clear;
    }
    return background;
  }
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

Stroke patterned(int width, std::uint16_t pattern) { return Stroke{ink, width, pattern, false}; }
Stroke xored(int width) { return Stroke{ink, width, 0xFFFF, true}; }

// ---- patterned polylines ---------------------------------------------------------------

struct PatternLineCase {
  const char* name;
  std::vector<Point> points;
  Stroke stroke;
  Lines expected;
};

// Thin lines leave out their last point: from (0, 0) to (20, 0) there are steps 0 to 19, and
// column 20 stays background. The step picks the bit, starting over after 16. In the clipped case
// x = 0 is step 4 of a line begun at x = -4, the last of the first five on, so it is drawn and
// steps 5 to 7 are not.
const PatternLineCase pattern_line_cases[] = {
    {"dashed 0xF8F8: five on, three off, bit 15 first",
     {{0, 0}, {20, 0}},
     patterned(1, 0xF8F8),
     {"#####...#####...####.", "....................."}},
    {"dotted 0xCCCC",
     {{0, 0}, {20, 0}},
     patterned(1, 0xCCCC),
     {"##..##..##..##..##...", "....................."}},
    {"centre 0xFC78: six on, three off, four on, three off",
     {{0, 0}, {20, 0}},
     patterned(1, 0xFC78),
     {"######...####...####.", "....................."}},
    {"drawn the other way the pattern starts at the first point",
     {{19, 0}, {-1, 0}},
     patterned(1, 0xF8F8),
     {"####...#####...#####.", "....................."}},
    {"a diagonal counts its steps along the major axis",
     {{0, 0}, {8, 4}},
     patterned(1, 0xCCCC),
     {"##.......", ".........", "....##...", ".........", "........."}},
    {"the pattern runs on across the segments of one polyline",
     {{0, 0}, {6, 0}, {6, 4}},
     patterned(1, 0xCCCC),
     {"##..##..", "........", "......#.", "......#.", "........"}},
    {"clipping the start keeps the steps' bits",
     {{-4, 0}, {8, 0}},
     patterned(1, 0xF8F8),
     {"#...##", "......"}},
    {"a vertical line clipped at the top",
     {{1, -3}, {1, 5}},
     patterned(1, 0xCCCC),
     {"....", ".#..", ".#..", "....", "...."}},
    {"the pattern 0 draws nothing", {{0, 0}, {6, 0}}, patterned(1, 0x0000), {"......"}},
    {"a wide dashed line is cut across its major axis; the caps take the end steps",
     {{1, 2}, {13, 2}},
     patterned(3, 0xF0F0),
     {"...............", "#####....######", "#####....######", "#####....######",
      "..............."}},
    {"a wide steep line cuts its dashes across y; the end cap takes the last step",
     {{2, 0}, {2, 8}},
     patterned(3, 0xC1C1),
     {".###.", ".###.", ".....", ".....", ".....", ".....", ".....", ".###.", ".###.", ".###."}},
};

// In the wide dashed case x = 1 to 12 are steps 0 to 11. The cap at x = 0 repeats step 0, and x =
// 13 and 14 repeat step 11, which is on, so the last dash is six pixels long.
TEST(RasterLineStyles, PatternsRunAlongThePolyline) {
  for (const PatternLineCase& c : pattern_line_cases) {
    SCOPED_TRACE(c.name);
    // The expected picture also sets the canvas size and so where a line is clipped: six columns
    // cut off the line that runs to x = 8.
    Canvas canvas(static_cast<int>(c.expected.at(0).size()), static_cast<int>(c.expected.size()));
    plat::raster::polyline(canvas.target(), c.points.data(), static_cast<int>(c.points.size()),
                           c.stroke);
    EXPECT_EQ(canvas.map(), c.expected);
  }
}

TEST(RasterLineStyles, ASolidPatternDrawsWhatAPlainStrokeDraws) {
  const std::vector<Point> points = {{1, 1}, {14, 4}, {3, 9}, {12, 11}};
  for (int width : {1, 2, 3, 5}) {
    SCOPED_TRACE(width);
    Canvas plain(16, 13), solid(16, 13);
    plat::raster::polyline(plain.target(), points.data(), 4, Stroke{ink, width});
    plat::raster::polyline(solid.target(), points.data(), 4, patterned(width, 0xFFFF));
    EXPECT_EQ(solid.map(), plain.map());
  }
}

TEST(RasterLineStyles, AnOffsetMovesEveryPoint) {
  const std::vector<Point> points = {{0, 0}, {5, 3}, {1, 4}};
  const std::vector<Point> moved = {{3, 2}, {8, 5}, {4, 6}};
  for (const Stroke& stroke : {Stroke{ink, 1}, Stroke{ink, 3}, patterned(1, 0xCCCC)}) {
    Canvas offset(12, 9), shifted(12, 9);
    plat::raster::polyline(offset.target(), points.data(), 3, stroke, WidePoint{3, 2});
    plat::raster::polyline(shifted.target(), moved.data(), 3, stroke);
    EXPECT_EQ(offset.map(), shifted.map());
  }
}

// ---- exclusive or --------------------------------------------------------------------

TEST(RasterXor, AStrokeChangesThePixelsBeneath) {
  Canvas canvas({"####......", ".........."});
  // The stroke covers x = 0 to 8 in the top row and then (8, 1). Ink over ink gives 0, so the
  // first four pixels turn to background. The corner (8, 0) belongs to both segments but must
  // change once; a second change would clear it again.
  const Point points[] = {{0, 0}, {8, 0}, {8, 2}};
  plat::raster::polyline(canvas.target(), points, 3, xored(1));
  EXPECT_EQ(canvas.map(), (Lines{"....#####.", "........#."}));
}

// Drawn once on the background, each figure shows what the copy mix shows; drawn a
// second time it leaves the background again.
struct XorCase {
  const char* name;
  // The flag selects the mix alone, so both calls draw the same geometry. The lambdas capture
  // nothing, which lets them convert to this plain function pointer.
  void (*draw)(const Target& target, bool xor_pixels);
};

const XorCase xor_cases[] = {
    {"a wide polyline with overlapping joins",
     [](const Target& t, bool x) {
       // The 4-pixel segments overlap where they meet, and the last point closes the figure on the
       // first. Drawing segment by segment would flip the shared pixels twice.
       const Point points[] = {{2, 2}, {12, 3}, {4, 10}, {13, 12}, {2, 2}};
       plat::raster::polyline(t, points, 5, Stroke{ink, 4, 0xFFFF, x});
     }},
    {"a wide dashed polyline",
     [](const Target& t, bool x) {
       const Point points[] = {{2, 2}, {12, 2}, {12, 12}};
       plat::raster::polyline(t, points, 3, Stroke{ink, 3, 0xF0F0, x});
     }},
    {"a thin closed polyline",
     [](const Target& t, bool x) {
       const Point points[] = {{1, 1}, {13, 1}, {13, 12}, {1, 12}, {1, 1}};
       plat::raster::polyline(t, points, 5, Stroke{ink, 1, 0xFFFF, x});
     }},
    {"an ellipse with its inside",
     [](const Target& t, bool x) {
       const std::uint8_t rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
       plat::raster::ellipse(t, WideRect{1, 2, 14, 13}, Stroke{ink, 2, 0xFFFF, x},
                             Paint{Paint::Kind::pattern, fill, clear, rows, x});
     }},
    {"an arc",
     [](const Target& t, bool x) {
       plat::raster::arc(t, WideRect{1, 1, 14, 14}, WidePoint{14, 7}, WidePoint{1, 14},
                         Stroke{ink, 3, 0xFFFF, x});
     }},
};

TEST(RasterXor, TwiceRestoresAndOnceMatchesCopyOnTheBackground) {
  for (const XorCase& c : xor_cases) {
    SCOPED_TRACE(c.name);
    Canvas copy(16, 16), xored(16, 16);
    c.draw(copy.target(), false);
    c.draw(xored.target(), true);
    // The background is 0, and 0 exclusive-or a colour is that colour, so one pass equals the copy
    // mix if each pixel is changed once. This comparison is needed besides the restoring one
    // below: a pixel changed twice in a pass is also restored by two passes, but here it would
    // show as background.
    EXPECT_EQ(xored.map(), copy.map());
    c.draw(xored.target(), true);
    EXPECT_EQ(xored.map(), Canvas(16, 16).map());
  }
}

TEST(RasterXor, ChangesOnlyTheColoursTwentyFourBits) {
  std::uint32_t pixels[2] = {0x00123456, 0x00FFFFFF};
  const Target t{pixels, 2, 1, 2};
  const Point points[] = {{0, 0}, {2, 0}};
  // Raw pixels are compared because a canvas map would show both results as '?'. Byte by byte,
  // 0x12, 0x34 and 0x56 exclusive-or 0xF0 give 0xE2, 0xC4 and 0xA6, and the top byte stays 0.
  plat::raster::polyline(t, points, 2, Stroke{0x00F0F0F0, 1, 0xFFFF, true});
  EXPECT_EQ(pixels[0], 0x00E2C4A6u);
  EXPECT_EQ(pixels[1], 0x000F0F0Fu);
}

// ---- a part of a bitmap ----------------------------------------------------------------

TEST(RasterPart, PatternsKeepThePhaseOfTheDevice) {
  const std::uint8_t rows[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  Canvas whole(16, 14), part(16, 14);
  plat::raster::fill_pattern(whole.target(), Rect{3, 2, 14, 12}, rows, fill, clear);
  // This is the same area as above, 3 + 11 = 14 and 2 + 10 = 12, now in the part's own
  // coordinates. Neither 3 nor 2 is a multiple of the pattern's eight, so a pattern begun afresh
  // at the part's corner would be out of step.
  plat::raster::fill_pattern(part.part(3, 2, 11, 10), Rect{0, 0, 11, 10}, rows, fill, clear);
  EXPECT_EQ(part.map(), whole.map());

  Canvas whole_ellipse(16, 14), part_ellipse(16, 14);
  const Paint paint{Paint::Kind::pattern, fill, clear, rows};
  plat::raster::ellipse(whole_ellipse.target(), WideRect{3, 2, 14, 12}, Stroke{ink, 1}, paint);
  plat::raster::ellipse(part_ellipse.part(3, 2, 11, 10), WideRect{0, 0, 11, 10}, Stroke{ink, 1},
                        paint);
  EXPECT_EQ(part_ellipse.map(), whole_ellipse.map());
}

}  // namespace
