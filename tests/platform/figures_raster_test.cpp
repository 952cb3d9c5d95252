// The rasterizer's figures as pixel maps: polylines (1-pixel and wide), the ellipse's
// region, outline and inside, arcs, single pixels, and arguments from the whole int
// range, which must cost only their visible pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"
#include "raster_canvas.h"

namespace {

using namespace raster_test;

// ---- polylines -----------------------------------------------------------------------

struct PolylineCase {
  const char* name;
  std::vector<Point> points;
  // The pen's width in pixels. Width 1 leaves out the last point of the line, while wider pens add
  // round caps beyond both ends.
  int width;
  Lines expected;
};

// Steps run along the longer axis and the other coordinate is rounded, with halves going to the
// smaller value. From (0, 0) to (4, 1), x = 2 gives y = 0.5 and stays in row 0, and x = 3 gives
// 0.75 and moves to row 1. Drawn backwards the line passes through the same pixels between its
// ends, and only the end left out changes.
const PolylineCase polyline_cases[] = {
    {"the last point is left out", {{0, 0}, {10, 0}}, 1,
     {"##########..",
      "............"}},
    {"a closed rectangle sets all four corners", {{1, 1}, {6, 1}, {6, 4}, {1, 4}, {1, 1}}, 1,
     {"........",
      ".######.",
      ".#....#.",
      ".#....#.",
      ".######.",
      "........"}},
    {"a tie of the minor coordinate goes to the smaller value", {{0, 0}, {4, 1}}, 1,
     {"###...",
      "...#.."}},
    {"the same line drawn the other way", {{4, 1}, {0, 0}}, 1,
     {".##...",
      "...##."}},
    {"a steep line steps along y", {{1, 0}, {2, 5}}, 1,
     {".#..",
      ".#..",
      ".#..",
      "..#.",
      "..#.",
      "...."}},
    {"diagonals join without a gap", {{0, 0}, {4, 4}, {8, 0}}, 1,
     {"#........",
      ".#.....#.",
      "..#...#..",
      "...#.#...",
      "....#...."}},
    {"a zero-length segment sets nothing", {{3, 1}, {3, 1}}, 1,
     {".....",
      ".....",
      "....."}},
    {"a single point draws nothing", {{3, 1}}, 1,
     {".....",
      ".....",
      "....."}},
    {"both ends outside: only the visible steps", {{-5, 1}, {20, 3}}, 1,
     {"..........",
      "##........",
      "..########",
      ".........."}},
    {"a vertical line through the target, upwards", {{2, 10}, {2, -3}}, 1,
     {"..#.",
      "..#.",
      "..#.",
      "..#."}},
    {"a vertical line beside the target", {{4, 0}, {4, 3}}, 1,
     {"....",
      "....",
      "...."}},
    {"wholly outside", {{-5, -5}, {-1, -1}}, 1,
     {"....",
      "...."}},
    {"width 3: three rows, round caps beyond both ends", {{2, 2}, {7, 2}}, 3,
     {"..........",
      ".########.",
      ".########.",
      ".########.",
      ".........."}},
    {"width 5 at one point: a round dot", {{4, 3}, {4, 3}}, 5,
     {".........",
      "...###...",
      "..#####..",
      "..#####..",
      "..#####..",
      "...###...",
      "........."}},
    {"width 2: two columns, points on pixel corners", {{3, 1}, {3, 5}}, 2,
     {"..##...",
      "..##...",
      "..##...",
      "..##...",
      "..##...",
      "..##...",
      "......."}},
    {"width 3: a round join", {{1, 5}, {5, 1}, {9, 5}}, 3,
     {"....###....",
      "...#####...",
      "..#######..",
      ".#########.",
      "#####.#####",
      "####...####",
      "###.....###"}},
};

// Clipping must not move the visible steps. From (-5, 1) to (20, 3) y grows by 0.08 a column: it
// is 1.48 at x = 1 and 1.56 at x = 2, so the change of row falls between these two. A line
// restarted at the target's edge would change row elsewhere.
TEST(RasterPolyline, PixelMaps) {
  for (const PolylineCase& c : polyline_cases) {
    SCOPED_TRACE(c.name);
    // The expected map is also what the canvas is made from, so a case states its target and its
    // result in one place. Each case gets a fresh canvas.
    Canvas canvas = canvas_for(c.expected);
    // The returned rectangle is checked against the same map as the pixels, so a figure that
    // paints correctly but reports the wrong area fails too.
    const Rect area = plat::raster::polyline(canvas.target(), c.points.data(),
                                             static_cast<int>(c.points.size()), Stroke{ink, c.width});
    EXPECT_EQ(canvas.map(), c.expected);
    expect_area(area, c.expected);
    EXPECT_TRUE(canvas.margins_intact());
  }
}

// ---- ellipses ------------------------------------------------------------------------

const Paint solid{Paint::Kind::solid, fill, 0, nullptr};
// The default Paint leaves the inside untouched, as the case without a brush shows.
const Paint nothing{};

struct EllipseCase {
  const char* name;
  // The corners may come in any order. After sorting, left and top are included and right and
  // bottom are not.
  WideRect box;
  // Width 0 means no outline, and then the inside paint covers the whole region, including the
  // pixels an outline would have taken.
  int width;
  Paint inside;
  Lines expected;
};

// The box {0, 0, 9, 7} reaches columns 0 to 8 and rows 0 to 6. Where the box passes the target's
// edge the curve is cut and no outline is drawn along the cut: {-4, -3, 8, 5} shows only its right
// end in column 7 and its bottom in row 4.
const EllipseCase ellipse_cases[] = {
    {"odd box: reaches columns l and r-1, rows t and b-1", {0, 0, 9, 7}, 1, solid,
     {"..#####....",
      ".#ooooo#...",
      "#ooooooo#..",
      "#ooooooo#..",
      "#ooooooo#..",
      ".#ooooo#...",
      "..#####....",
      "..........."}},
    {"corners in any order", {9, 7, 0, 0}, 1, solid,
     {"..#####....",
      ".#ooooo#...",
      "#ooooooo#..",
      "#ooooooo#..",
      "#ooooooo#..",
      ".#ooooo#...",
      "..#####....",
      "..........."}},
    {"even box off the origin", {1, 1, 11, 7}, 1, solid,
     {"............",
      "...######...",
      "..#oooooo#..",
      ".#oooooooo#.",
      ".#oooooooo#.",
      "..#oooooo#..",
      "...######...",
      "............"}},
    {"no brush: the outline alone", {1, 1, 11, 7}, 1, nothing,
     {"............",
      "...######...",
      "..#......#..",
      ".#........#.",
      ".#........#.",
      "..#......#..",
      "...######...",
      "............"}},
    {"no pen: the brush paints the whole region", {1, 1, 11, 7}, 0, solid,
     {"............",
      "...oooooo...",
      "..oooooooo..",
      ".oooooooooo.",
      ".oooooooooo.",
      "..oooooooo..",
      "...oooooo...",
      "............"}},
    {"a 1 by 1 box is one outline pixel", {2, 1, 3, 2}, 1, solid,
     {".....",
      "..#..",
      "....."}},
    {"a box of zero width draws nothing", {2, 0, 2, 3}, 1, solid,
     {".....",
      ".....",
      "....."}},
    {"a flat box", {0, 0, 12, 3}, 1, solid,
     {"..########..",
      "##oooooooo##",
      "..########.."}},
    {"width 2: the region less the core of the box inset by 1", {0, 0, 10, 8}, 2, solid,
     {"...####...",
      ".########.",
      "###oooo###",
      "##oooooo##",
      "##oooooo##",
      "###oooo###",
      ".########.",
      "...####..."}},
    {"clipped at the top and left", {-4, -3, 8, 5}, 1, solid,
     {"ooooooo#",
      "ooooooo#",
      "ooooooo#",
      "ooooo##.",
      "#####..."}},
    {"clipped at the right and bottom", {4, 2, 16, 10}, 1, solid,
     {"..........",
      "..........",
      ".......###",
      ".....##ooo",
      "....#ooooo",
      "....#ooooo",
      "....#ooooo"}},
};

TEST(RasterEllipse, PixelMaps) {
  for (const EllipseCase& c : ellipse_cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas = canvas_for(c.expected);
    // The width belongs to the outline and grows inwards: the case of width 2 still ends at the
    // box's own edges, with columns 0 and 9 as the outermost ones.
    const Rect area = plat::raster::ellipse(canvas.target(), c.box, Stroke{ink, c.width}, c.inside);
    EXPECT_EQ(canvas.map(), c.expected);
    expect_area(area, c.expected);
    EXPECT_TRUE(canvas.margins_intact());
  }
}

// A figure's pixels follow from its own arguments alone: a wide outline drawn after
// circles of other sizes, and one of its own outer size, is the one drawn first.
TEST(RasterEllipse, PixelsDoNotDependOnTheFiguresDrawnBefore) {
  // The target is 24 by 24, so the box from (1, 1) to (21, 23) fits completely and no difference
  // can be hidden by clipping.
  const Lines blank(24, std::string(24, '.'));
  // Each call draws on a new blank canvas. Whatever connects one result with the next must
  // therefore come from the rasterizer and not from pixels left behind.
  auto draw = [&](const WideRect& box, int width) {
    Canvas canvas = canvas_for(blank);
    plat::raster::ellipse(canvas.target(), box, Stroke{ink, width}, solid);
    return canvas.map();
  };
  const WideRect box{1, 1, 21, 23};
  const Lines first = draw(box, 3);
  for (int size = 2; size < 10; ++size) draw(WideRect{0, 0, size, size + 1}, 1);
  // The same outer box with another width: a result remembered by the box alone would come back
  // with the wrong inner edge in the final comparison.
  draw(box, 1);
  // With the eight sizes before and the figure just above, these seven make sixteen other ellipses
  // between the first drawing and its repetition.
  for (int size = 10; size < 17; ++size) draw(WideRect{0, 0, size, size + 1}, 1);
  EXPECT_EQ(draw(box, 3), first);
}

// The inside takes the pattern aligned to the target's origin, not to the box, and
// paints its 1 bits too.
TEST(RasterEllipse, PatternInsideIsAlignedToTheOrigin) {
  // A 0 bit gives 'o' and a 1 bit gives '-'. In target row 5 the byte is 0xF0, so column 3 is '-',
  // columns 4 to 7 are 'o', and columns 8 and 9 repeat the pattern's first columns as '-'.
  const std::uint8_t rows[8] = {0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0};
  const Paint pattern{Paint::Kind::pattern, fill, clear, rows};
  const Lines expected = {
      "...........",
      "...........",
      "...........",
      "....#####..",
      "...#oooo-#.",
      "..#-oooo--#",
      "..#-oooo--#",
      "..#-oooo--#",
      "...#----o#.",
      "....#####..",
  };
  Canvas canvas = canvas_for(expected);
  // The box begins at (2, 3), off the 8 by 8 grid in both directions, so a pattern counted from
  // the box would shift the blocks of the expected map.
  plat::raster::ellipse(canvas.target(), WideRect{2, 3, 11, 10}, Stroke{ink, 1}, pattern);
  EXPECT_EQ(canvas.map(), expected);
}

// ---- arcs ----------------------------------------------------------------------------

struct ArcCase {
  const char* name;
  // The points only set the directions of two rays from the centre and need not lie on the circle.
  // The arc runs counter-clockwise from the start ray to the end ray.
  WidePoint start, end;
  Lines expected;
};

// All on the circle in the box (0, 0)-(14, 14), centre (7, 7).
const ArcCase arc_cases[] = {
    {"90 to 270: the left half, from the top down to the bottom", {7, 0}, {7, 14},
     {"....###.......",
      "...#..........",
      "..#...........",
      ".#............",
      "#.............",
      "#.............",
      "#.............",
      "#.............",
      "#.............",
      "#.............",
      ".#............",
      "..#...........",
      "...#..........",
      "....###......."}},
    {"0 to 90: counter-clockwise, the upper right quarter", {14, 7}, {7, 0},
     {".......###....",
      "..........#...",
      "...........#..",
      "............#.",
      ".............#",
      ".............#",
      ".............#",
      "..............",
      "..............",
      "..............",
      "..............",
      "..............",
      "..............",
      ".............."}},
    {"270 to 90: through 0, the right half", {7, 14}, {7, 0},
     {".......###....",
      "..........#...",
      "...........#..",
      "............#.",
      ".............#",
      ".............#",
      ".............#",
      ".............#",
      ".............#",
      ".............#",
      "............#.",
      "...........#..",
      "..........#...",
      ".......###...."}},
    {"a pixel centre on the end ray is left out: (12, 3)", {14, 7}, {18, 0},
     {"..............",
      "..............",
      "..............",
      "..............",
      ".............#",
      ".............#",
      ".............#",
      "..............",
      "..............",
      "..............",
      "..............",
      "..............",
      "..............",
      ".............."}},
    {"... and on the start ray it is drawn", {18, 0}, {7, 0},
     {".......###....",
      "..........#...",
      "...........#..",
      "............#.",
      "..............",
      "..............",
      "..............",
      "..............",
      "..............",
      "..............",
      "..............",
      "..............",
      "..............",
      ".............."}},
    {"equal rays: the whole outline, whatever the points' distance", {14, 7}, {20, 7},
     {"....######....",
      "...#......#...",
      "..#........#..",
      ".#..........#.",
      "#............#",
      "#............#",
      "#............#",
      "#............#",
      "#............#",
      "#............#",
      ".#..........#.",
      "..#........#..",
      "...#......#...",
      "....######...."}},
};

// A pixel belongs to the arc if its centre lies between the rays, with the start ray included and
// the end ray not. The ray to (18, 0) has direction (11, -7), and the centre of pixel (12, 3) is
// (5.5, -3.5) from the circle's centre, exactly on it. That pixel is drawn in just one of the two
// arcs meeting there, so neighbouring arcs neither overlap nor leave a gap.
TEST(RasterArc, PixelMaps) {
  for (const ArcCase& c : arc_cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas = canvas_for(c.expected);
    const Rect area = plat::raster::arc(canvas.target(), WideRect{0, 0, 14, 14}, c.start, c.end,
                                        Stroke{ink, 1});
    EXPECT_EQ(canvas.map(), c.expected);
    expect_area(area, c.expected);
  }
}

// ---- pixels --------------------------------------------------------------------------

TEST(RasterPixel, OnlyInsideTheTarget) {
  Canvas canvas(3, 2);
  // Two points inside, then one just past each of the right, left and bottom edges. An index
  // computed without a range check would put (3, 0) or (-1, 1) beside its row in memory, and the
  // last point would overflow the index itself.
  const Point points[] = {{0, 0}, {2, 1}, {3, 0}, {-1, 1}, {0, 2}, {INT_MIN, INT_MAX}};
  for (const Point& p : points) plat::raster::set_pixel(canvas.target(), p.x, p.y, ink);
  EXPECT_EQ(canvas.map(), (Lines{"#..", "..#"}));
  EXPECT_TRUE(canvas.margins_intact());
  // A point outside reports an empty area, with left not less than right.
  const Rect none = plat::raster::set_pixel(canvas.target(), 3, 0, ink);
  EXPECT_GE(none.left, none.right);
}

// ---- span writers --------------------------------------------------------------------

// Every start phase and length (short runs, eight-pixel steps with their tails, the
// library's long fill) writes exactly its columns, in the pattern's phase.
TEST(RasterSpans, EveryPhaseAndLengthWritesExactlyItsColumns) {
  // Eight different values, so a run that starts at the wrong place in the cycle shows at its
  // first column.
  const std::uint32_t cycle[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Eight equal values: paint_row() has to give the same pixels here as fill_run() does with the
  // single value 9.
  const std::uint32_t alike[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  for (int x0 = 0; x0 < 8; ++x0) {
    // The longest run begins at 7 and ends before column 87. The 13 columns after it stay in the
    // buffer to reveal a write past the end, and length 0 must write nothing.
    for (int n = 0; n <= 80; ++n) {
      SCOPED_TRACE("x0 " + std::to_string(x0) + ", length " + std::to_string(n));
      std::vector<std::uint32_t> a(100, 0), b(100, 0), c(100, 0);
      plat::raster::paint_row(a.data(), x0, x0 + n, cycle);
      plat::raster::paint_row(b.data(), x0, x0 + n, alike);
      plat::raster::fill_run(c.data(), x0, x0 + n, 9);
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= x0 && x < x0 + n;
        // The value depends on the column itself and not on the distance from the start: with x0 =
        // 3 and n = 2, columns 3 and 4 hold 4 and 5. ASSERT ends the test at the first wrong
        // column, which spares thousands of repeated messages.
        ASSERT_EQ(a[x], inside ? cycle[x & 7] : 0u) << "column " << x;
        ASSERT_EQ(b[x], inside ? 9u : 0u) << "column " << x;
        ASSERT_EQ(c[x], inside ? 9u : 0u) << "column " << x;
      }
    }
  }
}

// ---- arguments from the whole int range ----------------------------------------------
// Each would take minutes (or forever) if any loop ran over invisible rows, columns or
// steps; under CTest's timeout a slow figure fails.

struct HugeCase {
  const char* name;
  // A plain function pointer, so the lambdas below capture nothing and use only the target and the
  // constants of the namespace.
  void (*draw)(const Target&);
  Lines expected;
};

// Held in 64 bits so that sums such as 3 + 2 * big in the boxes below are computed without
// overflow; 2 * big is 4294967294.
constexpr std::int64_t big = INT_MAX, small = INT_MIN;

const HugeCase huge_cases[] = {
    {"a line across the int range",
     [](const Target& t) {
       const Point p[] = {{INT_MIN, 2}, {INT_MAX, 2}};
       plat::raster::polyline(t, p, 2, Stroke{ink, 1});
     },
     {"......", "......", "######", "......"}},
    {"a diagonal from corner to corner of the int range",
     [](const Target& t) {
       // Both differences are 4294967295, more than an int holds. Since they are equal, y equals x
       // all the way, and the target shows (0, 0) to (3, 3).
       const Point p[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
       plat::raster::polyline(t, p, 2, Stroke{ink, 1});
     },
     {"#.....", ".#....", "..#...", "...#.."}},
    {"a wide line across the int range",
     [](const Target& t) {
       const Point p[] = {{INT_MIN, 1}, {INT_MAX, 1}};
       plat::raster::polyline(t, p, 2, Stroke{ink, 3});
     },
     {"######", "######", "######", "......"}},
    {"a wide pen of the largest width",
     [](const Target& t) {
       // Both points are the same, so this is a single round dot whose radius is about half of
       // INT_MAX, and it covers the target completely.
       const Point p[] = {{3, 2}, {3, 2}};
       plat::raster::polyline(t, p, 2, Stroke{ink, INT_MAX});
     },
     {"######", "######", "######", "######"}},
    {"an ellipse whose box spans twice the int range: all inside",
     [](const Target& t) {
       plat::raster::ellipse(t, WideRect{2 * small, 2 * small, 2 * big, 2 * big}, Stroke{ink, 1}, solid);
     },
     {"oooooo", "oooooo", "oooooo", "oooooo"}},
    {"a huge circle whose left edge crosses the target",
     [](const Target& t) {
       // The radius is INT_MAX and the centre lies level with row 0. Over four rows the curve
       // leaves its leftmost column by far less than a pixel, so the edge is a straight line in
       // column 3.
       plat::raster::ellipse(t, WideRect{3, -big, 3 + 2 * big, big}, Stroke{ink, 1}, solid);
     },
     {"...#oo", "...#oo", "...#oo", "...#oo"}},
    {"the whole outline of a huge circle with a wide pen",
     [](const Target& t) {
       // Equal rays ask for the whole outline. It is 1000 pixels wide but about two thousand
       // million pixels away, so no pixel is visible and the cost must not follow the length of
       // the curve.
       plat::raster::arc(t, WideRect{small, small, big, big}, WidePoint{big, 0}, WidePoint{big, 0},
                         Stroke{ink, 1000});
     },
     {"......", "......", "......", "......"}},
    {"the left half of a huge circle whose edge crosses the target",
     [](const Target& t) {
       // The rays point straight up and straight down from the centre (2 + big, 0). Going
       // counter-clockwise from the top passes the left side, which crosses the target in column
       // 2; an arc has no inside, so the columns right of it stay empty.
       plat::raster::arc(t, WideRect{2, -big, 2 + 2 * big, big}, WidePoint{2 + big, -big},
                         WidePoint{2 + big, big}, Stroke{ink, 1});
     },
     {"..#...", "..#...", "..#...", "..#..."}},
    {"coordinates beyond any int sum are held far outside",
     [](const Target& t) {
       // Even a 64-bit width overflows for this box. The ellipse must still surround the target,
       // and the arc drawn over it must leave all of those pixels as they are.
       plat::raster::ellipse(t, WideRect{INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX}, Stroke{ink, 1}, solid);
       plat::raster::arc(t, WideRect{INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX},
                         WidePoint{INT64_MAX, 0}, WidePoint{INT64_MAX, 0}, Stroke{ink, 1});
     },
     {"oooooo", "oooooo", "oooooo", "oooooo"}},
};

TEST(RasterHuge, ArgumentsCostOnlyTheirVisiblePixels) {
  for (const HugeCase& c : huge_cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas = canvas_for(c.expected);
    c.draw(canvas.target());
    // The map proves the pixels are right; that no loop ran over the invisible part shows only in
    // the time the test takes.
    EXPECT_EQ(canvas.map(), c.expected);
    EXPECT_TRUE(canvas.margins_intact());
  }
}

TEST(RasterHuge, EmptyTargetsDrawNothing) {
  // A value-initialised target has no pixels to write to, so both figures have to stop before
  // their first write, although each would begin at (0, 0).
  const Target none{};
  const Point p[] = {{0, 0}, {5, 5}};
  EXPECT_GE(plat::raster::polyline(none, p, 2, Stroke{ink, 1}).left, 0);
  const Rect e = plat::raster::ellipse(none, WideRect{0, 0, 5, 5}, Stroke{ink, 1}, solid);
  EXPECT_GE(e.left, e.right);
}

}  // namespace
