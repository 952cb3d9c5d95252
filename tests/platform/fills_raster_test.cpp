// The rasterizer's filled figures as pixel maps: the pie (its inside, arc and radii),
// the even-odd polygon (a self-crossing one too), the flood fill to a border (a
// pattern, a gap that leaks, the target's edge, the limit, a work list that runs out)
// and the reading of pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"
#include "raster_canvas.h"

namespace {

using namespace raster_test;

// Runs the rasterizer directly on small canvases and compares the result with maps in which '#' is
// the ink, 'o' the fill and '.' the background. The pie and polygon tables hold the expected map,
// which also sets the canvas size; the flood fill table holds a starting picture too, which
// paint() puts on the canvas before the fill runs. Besides the map, the table tests check the area
// the call returns and the canvas's margins. Separate tests cover huge coordinates, the fill's
// limit and its bounded work list.
const Paint solid{Paint::Kind::solid, fill, 0, nullptr};
// The empty paint: a figure drawn with it keeps its outline but gets no inside.
const Paint none{};

// Paints a map's symbols into the canvas: the picture a fill starts from.
void paint(Canvas& canvas, const Lines& picture) {
  // Rows are stepped by the target's stride, which need not equal the picture's width.
  const Target t = canvas.target();
  for (int y = 0; y < static_cast<int>(picture.size()); ++y)
    for (int x = 0; x < static_cast<int>(picture[y].size()); ++x)
      t.pixels[y * t.stride + x] = picture[y][x] == '#' ? ink : background;
}

// ---- pie -----------------------------------------------------------------------------

struct PieCase {
  const char* name;
  WideRect box;
  // Only the directions from the box's centre count, not the distances. In the box {0, 0, 14, 10}
  // the centre is (7, 5), so {14, 10} points to the lower right corner, and the radius stops where
  // that ray leaves the ellipse.
  WidePoint start, end;
  Lines expected;
};

// The box is 12 wide, so the centre pixel is (6, 6) and the arc's last column is 11. Two cases
// share this map: the box's corners given in order and swapped.
const Lines quarter = {"......##......", "......#o##....", "......#ooo#...", "......#ooo#...",
                       "......#oooo#..", "......#oooo#..", "......######..", "..............",
                       "..............", "..............", "..............", "..............",
                       ".............."};

// The pie runs counterclockwise from the start ray to the end ray, so swapping the two points
// turns the first case's quarter into the second's three quarters. Equal rays mean the full turn,
// not an empty slice.
const PieCase pie_cases[] = {
    {"a quarter: 0 to 90 degrees, radii along the centre pixel's row and column",
     {0, 0, 12, 12}, {12, 6}, {6, 0}, quarter},
    {"three quarters: 90 to 0 degrees", {0, 0, 12, 12}, {6, 0}, {12, 6},
     {"....###.......",
      "..##oo#.......",
      ".#oooo#.......",
      ".#oooo#.......",
      "#ooooo#.......",
      "#ooooo#.......",
      "#ooooo######..",
      "#oooooooooo#..",
      ".#oooooooo#...",
      ".#oooooooo#...",
      "..##oooo##....",
      "....####......",
      ".............."}},
    {"a slice across 0 degrees, to where the rays to the box's corners leave the ellipse",
     {0, 0, 14, 10}, {14, 10}, {14, 0},
     {"..............",
      "...........#..",
      "..........#o#.",
      ".........#ooo#",
      "........#oooo#",
      ".......#ooooo#",
      "........##ooo#",
      "..........#o#.",
      "...........#..",
      "..............",
      "..............",
      "..............",
      ".............."}},
    {"equal rays: the whole ellipse and one radius", {0, 0, 12, 8}, {12, 4}, {12, 4},
     {"...######.....",
      ".##oooooo##...",
      "#oooooooooo#..",
      "#oooooooooo#..",
      "#ooooo######..",
      "#oooooooooo#..",
      ".##oooooo##...",
      "...######.....",
      "..............",
      "..............",
      "..............",
      "..............",
      ".............."}},
    {"corners in any order", {12, 12, 0, 0}, {12, 6}, {6, 0}, quarter},
    {"a box of zero height draws nothing, not even its radii", {0, 3, 12, 3}, {12, 3}, {0, 3},
     Lines(13, "..............")},
};

TEST(RasterPie, PixelMaps) {
  for (const PieCase& c : pie_cases) {
    SCOPED_TRACE(c.name);
    // The canvas takes its size from the map, so the blank rows and columns around a figure also
    // prove that nothing was drawn there.
    Canvas canvas = canvas_for(c.expected);
    const Rect area =
        plat::raster::pie(canvas.target(), c.box, c.start, c.end, Stroke{ink, 1}, solid);
    EXPECT_EQ(canvas.map(), c.expected);
    expect_area(area, c.expected);
    EXPECT_TRUE(canvas.margins_intact());
  }
}

// A stroke of width 0 is no stroke. The inside then takes the pixels of the arc and of the upright
// radius too: row 5 has six 'o' where the full pie has "#oooo#". Row 6, the level radius, stays
// empty, because the inside ends above it.
TEST(RasterPie, WithoutAStrokeOnlyTheInsideAndWithoutAPaintOnlyTheOutline) {
  const WideRect box{0, 0, 12, 12};
  Canvas inside(14, 8), outline(14, 8);
  plat::raster::pie(inside.target(), box, WidePoint{12, 6}, WidePoint{6, 0}, Stroke{ink, 0}, solid);
  plat::raster::pie(outline.target(), box, WidePoint{12, 6}, WidePoint{6, 0}, Stroke{ink, 1}, none);
  EXPECT_EQ(inside.map(), (Lines{"......oo......", "......oooo....", "......ooooo...",
                                 "......ooooo...", "......oooooo..", "......oooooo..",
                                 "..............", ".............."}));
  EXPECT_EQ(outline.map(), (Lines{"......##......", "......#.##....", "......#...#...",
                                  "......#...#...", "......#....#..", "......#....#..",
                                  "......######..", ".............."}));
}

// ---- polygon -------------------------------------------------------------------------

struct PolygonCase {
  const char* name;
  // The corners in order, without repeating the first: the polygon closes itself.
  std::vector<Point> points;
  Lines expected;
};

// Inside is where a row has crossed an odd number of edges. Row 2 of the bow tie meets the left
// side, the two slanted edges and the right side: it is inside after the first and third crossing,
// and outside between the slanted edges, where two have been passed. Where a stroke is drawn, it
// covers the inside's rim.
const PolygonCase polygon_cases[] = {
    {"a triangle: the inside meets the outline without a gap", {{1, 1}, {9, 1}, {1, 7}},
     {"............",
      ".#########..",
      ".#ooooo##...",
      ".#oooo#.....",
      ".#ooo#......",
      ".#o##.......",
      ".##.........",
      ".#..........",
      "............",
      "............"}},
    {"a self-crossing bow tie: two triangles meeting where the edges cross",
     {{1, 1}, {9, 7}, {9, 1}, {1, 7}},
     {"............",
      ".#.......#..",
      ".###...###..",
      ".#oo#.#oo#..",
      ".#ooo#ooo#..",
      ".#o##.##o#..",
      ".##.....##..",
      ".#.......#..",
      "............",
      "............"}},
    {"a star: its middle is crossed twice, so outside", {{5, 0}, {8, 9}, {0, 3}, {10, 3}, {2, 9}},
     {".....#......",
      ".....#......",
      "....#o#.....",
      "###########.",
      ".##o#.#o##..",
      "...#...#....",
      "...##.##....",
      "...#####....",
      "..##...##...",
      "..#.....#..."}},
    {"a square: the closing edge is drawn", {{1, 1}, {6, 1}, {6, 5}, {1, 5}},
     {"............",
      ".######.....",
      ".#oooo#.....",
      ".#oooo#.....",
      ".#oooo#.....",
      ".######.....",
      "............",
      "............",
      "............",
      "............"}},
    {"two points: a line there and back, both ends drawn", {{1, 1}, {5, 3}},
     {"............",
      ".##.........",
      "...##.......",
      ".....#......",
      "............",
      "............",
      "............",
      "............",
      "............",
      "............"}},
    {"partly outside the target", {{-4, -2}, {6, -2}, {6, 4}, {-4, 4}},
     {"oooooo#.....",
      "oooooo#.....",
      "oooooo#.....",
      "oooooo#.....",
      "#######.....",
      "............",
      "............",
      "............",
      "............",
      "............"}},
};

TEST(RasterPolygon, PixelMaps) {
  for (const PolygonCase& c : polygon_cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas = canvas_for(c.expected);
    const Rect area = plat::raster::polygon(
        canvas.target(), c.points.data(), static_cast<int>(c.points.size()), Stroke{ink, 1}, solid);
    EXPECT_EQ(canvas.map(), c.expected);
    expect_area(area, c.expected);
    EXPECT_TRUE(canvas.margins_intact());
  }
}

// A polygon of more points than the stack holds crossings for: a comb of 40 teeth
// above a bar.
TEST(RasterPolygon, ManyPointsFillLikeFew) {
  // 40 teeth give 80 points and the bar two more. Row 2 crosses the 79 slanted edges and the left
  // side, 80 crossings in one row, while row 4, in the bar, crosses only two.
  std::vector<Point> comb;
  for (int i = 0; i < 40; ++i) {
    comb.push_back(Point{2 * i, 0});
    comb.push_back(Point{2 * i + 1, 3});
  }
  // These two corners lead down the right side and back along the bottom; the closing edge runs up
  // column 0 to the first tooth.
  comb.push_back(Point{79, 6});
  comb.push_back(Point{0, 6});
  Canvas canvas(82, 7);
  plat::raster::polygon(canvas.target(), comb.data(), static_cast<int>(comb.size()), Stroke{ink, 0},
                        solid);
  const Lines map = canvas.map();
  // The polygon spans x from 0 to 79, and without a stroke the right edge's own column is left
  // out: 79 filled pixels, then three blank ones in the canvas of 82.
  EXPECT_EQ(map[4], std::string(79, 'o') + "...");
  EXPECT_EQ(map[2].substr(0, 8), "o.o.o.o.") << "the teeth, pointing up at the even columns";
}

TEST(RasterFigures, HugePiesAndPolygonsDrawTheirVisiblePart) {
  // The lower right quarter of a pie about (0, 0) far larger than the target: the radii
  // run along row 0 and column 0, the inside fills the rest.
  const std::int64_t huge = std::int64_t{1} << 33;
  Canvas pie(5, 3);
  // The rays point straight down and then right; counterclockwise, that is the turn from 270 to
  // 360 degrees.
  plat::raster::pie(pie.target(), WideRect{-huge, -huge, huge, huge}, WidePoint{0, 1},
                    WidePoint{1, 0}, Stroke{ink, 1}, solid);
  EXPECT_EQ(pie.map(), (Lines{"#####", "#oooo", "#oooo"}));
  Canvas polygon(5, 3);
  // A side is 4294967295 long, more than an int can hold, so differences of corners need a wider
  // type. The outline lies far off the target, which is why the map shows only fill.
  const Point corners[] = {
      {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  plat::raster::polygon(polygon.target(), corners, 4, Stroke{ink, 1}, solid);
  EXPECT_EQ(polygon.map(), (Lines{"ooooo", "ooooo", "ooooo"}));
  // The same corners in bow tie order: the long diagonals now pass through the target itself. Only
  // the margins are checked here, not the picture.
  const Point crossing[] = {
      {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}};
  Canvas bow(5, 3);
  plat::raster::polygon(bow.target(), crossing, 4, Stroke{ink, 1}, solid);
  EXPECT_TRUE(bow.margins_intact());
}

// ---- flood fill ----------------------------------------------------------------------

struct FloodCase {
  const char* name;
  Lines picture;  // '#' the border colour, '.' anything else
  int x, y;
  bool pattern;
  // Left empty when nothing is to change; the test then expects the picture itself.
  Lines expected;
};

// One byte a row, the highest bit leftmost: 0xAA sets the even columns and 0x55 the odd ones.
const std::uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// In the pattern case the fill itself puts down border-coloured pixels, as at (4, 2), beside
// others that still differ from the border. A search that went by the painted pixels alone would
// stop at the first kind and visit the second again. In the diagonal case the border pixels touch
// only at their corners, as (2, 2) and (1, 3) do, and that is enough to hold the fill.
const FloodCase flood_cases[] = {
    {"a closed box is filled inside only",
     {"..........",
      ".#######..",
      ".#.....#..",
      ".#.....#..",
      ".#######..",
      ".........."},
     3, 2, false,
     {"..........",
      ".#######..",
      ".#ooooo#..",
      ".#ooooo#..",
      ".#######..",
      ".........."}},
    {"a pattern: its pixels neither stop nor reopen the search",
     {"..........",
      ".#######..",
      ".#.....#..",
      ".#.....#..",
      ".#.....#..",
      ".#######.."},
     3, 2, true,
     {"..........",
      ".#######..",
      ".##o#o##..",
      ".#o#o#o#..",
      ".##o#o##..",
      ".#######.."}},
    {"a gap in the border: the fill leaks out and fills beyond",
     {"..........",
      ".####.##..",
      ".#.....#..",
      ".#.....#..",
      ".#######..",
      ".........."},
     3, 2, false,
     {"oooooooooo",
      "o####o##oo",
      "o#ooooo#oo",
      "o#ooooo#oo",
      "o#######oo",
      "oooooooooo"}},
    {"a diagonal step is no gap for a 4-connected fill",
     {"..........",
      "...####...",
      "..#....#..",
      ".#......#.",
      "..#....#..",
      "...####..."},
     4, 3, false,
     {"..........",
      "...####...",
      "..#oooo#..",
      ".#oooooo#.",
      "..#oooo#..",
      "...####..."}},
    {"a border that meets the target's edge: the edge closes the area",
     {"...#......",
      "...#......",
      "...#......",
      "####......",
      "..........",
      ".........."},
     0, 0, false,
     {"ooo#......",
      "ooo#......",
      "ooo#......",
      "####......",
      "..........",
      ".........."}},
    {"a start on the border colour fills nothing",
     {"..........",
      ".#######..",
      ".#.....#..",
      ".#######..",
      "..........",
      ".........."},
     1, 1, false, {}},
    {"a start outside the target fills nothing",
     {"..........",
      "..........",
      "..........",
      "..........",
      "..........",
      ".........."},
     10, 2, false, {}},
    {"a winding area that turns back up and down",
     {".#...#....",
      ".#.#.#.##.",
      ".#.#.#..#.",
      ".#.#.##.#.",
      "...#....#.",
      "########.."},
     2, 0, false,
     {"o#ooo#oooo",
      "o#o#o#o##o",
      "o#o#o#oo#o",
      "o#o#o##o#o",
      "ooo#oooo#o",
      "########oo"}},
};

TEST(RasterFloodFill, PixelMaps) {
  for (const FloodCase& c : flood_cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas = canvas_for(c.picture);
    paint(canvas, c.picture);
    // The pattern's 1 bits take the border colour itself.
    const Paint p = c.pattern ? Paint{Paint::Kind::pattern, fill, ink, checker} : solid;
    const Lines expected = c.expected.empty() ? c.picture : c.expected;
    const plat::raster::FloodResult r =
        plat::raster::flood_fill(canvas.target(), Rect{0, 0, 10, 6}, c.x, c.y, ink, p, 64);
    // Holds for the starts that fill nothing as well: only a work list that runs out makes a fill
    // incomplete.
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(canvas.map(), expected);
    // The area painted: the bounding box of the pixels that changed.
    Lines changed = expected;
    // Blanks the cells that are the same before and after, the border among them, so that only
    // what the fill painted is left to measure.
    for (std::size_t y = 0; y < changed.size(); ++y)
      for (std::size_t x = 0; x < changed[y].size(); ++x)
        if (changed[y][x] == c.picture[y][x]) changed[y][x] = '.';
    if (!c.pattern) expect_area(r.area, changed);
    EXPECT_TRUE(canvas.margins_intact());
  }
}

const Lines open_box = {"..........", ".#######..", ".#.....#..",
                        ".#.....#..", ".#######..", ".........."};

TEST(RasterFloodFill, KeepsToItsLimit) {
  Canvas canvas = canvas_for(open_box);
  paint(canvas, open_box);
  // The limit cuts the box's inside at column 5, and reaches past the target's bottom.
  plat::raster::flood_fill(canvas.target(), Rect{0, 2, 5, 99}, 3, 2, ink, solid, 64);
  // Columns 2 to 4 are filled, as the limit's right side, 5, is exclusive. The bottom of 99 does
  // no harm on a target of 6 rows.
  EXPECT_EQ(canvas.map(), (Lines{"..........", ".#######..", ".#ooo..#..", ".#ooo..#..",
                                 ".#######..", ".........."}));
  // A start outside the limit paints nothing.
  plat::raster::flood_fill(canvas.target(), Rect{0, 0, 2, 2}, 3, 2, ink, solid, 64);
  // The canvas still holds the first fill, and (3, 2) is not the border colour, so it is the limit
  // alone that stops the second call.
  EXPECT_EQ(canvas.map()[2], ".#ooo..#..");
}

TEST(RasterFloodFill, AWorkListThatRunsOutStopsWithWhatItFilled) {
  // The first run, in the middle row of three, leaves two runs waiting: above and below.
  const Lines tall_box = {"..........", ".#######..", ".#.....#..",
                          ".#.....#..", ".#.....#..", ".#######.."};
  Canvas short_list = canvas_for(tall_box);
  paint(short_list, tall_box);
  // Room for one waiting run, where the first run needs two.
  const plat::raster::FloodResult failed =
      plat::raster::flood_fill(short_list.target(), Rect{0, 0, 10, 6}, 3, 3, ink, solid, 1);
  EXPECT_FALSE(failed.complete);
  const Lines first_run = {"..........", ".#######..", ".#.....#..",
                           ".#ooooo#..", ".#.....#..", ".#######.."};
  EXPECT_EQ(short_list.map(), first_run);
  // Even a fill that gives up reports the area it did paint: row 3, columns 2 to 6. The empty
  // strings stand for rows without a painted pixel.
  expect_area(failed.area, Lines{"", "", "", "..ooooo"});
  Canvas enough = canvas_for(tall_box);
  paint(enough, tall_box);
  // Two places are just enough: the rows above and below have nothing further to open.
  EXPECT_TRUE(
      plat::raster::flood_fill(enough.target(), Rect{0, 0, 10, 6}, 3, 3, ink, solid, 2).complete);
  EXPECT_EQ(enough.map()[2], ".#ooooo#..");
  EXPECT_EQ(enough.map()[4], ".#ooooo#..");
}

// In a grid of dots most runs waiting are taken from another side before their turn:
// they are dropped when the list is full, so a short list still fills the whole grid.
TEST(RasterFloodFill, RunsTakenMeanwhileLeaveTheList) {
  // Dots on the odd columns of the odd rows. Row 0 is one run of 60 pixels, and below it row 1
  // falls into 30 runs of a single pixel each.
  Lines grid;
  for (int y = 0; y < 40; ++y) {
    std::string row;
    for (int x = 0; x < 60; ++x) row += (x % 2 == 1 && y % 2 == 1) ? '#' : '.';
    grid.push_back(row);
  }
  Canvas canvas = canvas_for(grid);
  paint(canvas, grid);
  // A list of 40 holds one row's 30 single runs but not two rows' 60, so the fill can finish only
  // if runs already painted give up their places.
  const plat::raster::FloodResult r =
      plat::raster::flood_fill(canvas.target(), Rect{0, 0, 60, 40}, 0, 0, ink, solid, 40);
  EXPECT_TRUE(r.complete);
  // Everything but the dots must be reached, including each single pixel between two dots.
  Lines filled = grid;
  for (std::string& row : filled)
    for (char& c : row)
      if (c == '.') c = 'o';
  EXPECT_EQ(canvas.map(), filled);
}

// Having nothing to paint with is not a failure: the call still reports a complete fill.
TEST(RasterFloodFill, WithoutAPaintNothingChanges) {
  Canvas canvas = canvas_for(open_box);
  paint(canvas, open_box);
  const plat::raster::FloodResult r =
      plat::raster::flood_fill(canvas.target(), Rect{0, 0, 10, 6}, 3, 2, ink, none, 64);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(canvas.map(), open_box);
}

// ---- pixels --------------------------------------------------------------------------

TEST(RasterGetPixel, ReadsInsideTheTargetOnly) {
  Canvas canvas(4, 3);
  plat::raster::set_pixel(canvas.target(), 2, 1, fill);
  // Starts with a value other than the fill colour, so the comparison below proves that the call
  // wrote to it.
  std::uint32_t pixel = 0;
  ASSERT_TRUE(plat::raster::get_pixel(canvas.target(), 2, 1, pixel));
  EXPECT_EQ(pixel, fill);
  ASSERT_TRUE(plat::raster::get_pixel(canvas.target(), 0, 0, pixel));
  EXPECT_EQ(pixel, background);
  // One step past the left, right, bottom and top edges, then a pair of extremes.
  const int outside[][2] = {{-1, 0}, {4, 0}, {0, 3}, {0, -1}, {INT_MIN, INT_MAX}};
  for (const auto& p : outside)
    EXPECT_FALSE(plat::raster::get_pixel(canvas.target(), p[0], p[1], pixel));
}

}  // namespace
