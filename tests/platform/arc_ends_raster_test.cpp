// The rasterizer's arcs and pies whose ends are pixels of the figure (ArcEnds::pixels)
// as pixel maps, beside the same figures with ends that rays go through: the rays
// through the pixels' centres, the end pixels joined to the outline, the radii of a pie
// ending on them, and equal ends.
#include <gtest/gtest.h>

#include <vector>

#include "raster/raster.h"
#include "raster_canvas.h"

namespace {

using namespace raster_test;
using plat::ArcEnds;

const Paint solid{Paint::Kind::solid, fill, 0, nullptr};

// All on the circle of radius 6 about the pixel (7, 7): the box (1, 1)-(14, 14), whose
// centre is that pixel's centre, so the curve is symmetric about it.
const WideRect box{1, 1, 14, 14};

struct EndsCase {
  const char* name;
  bool pie;
  ArcEnds ends;
  WidePoint start, end;
  Lines expected;
};

const EndsCase ends_cases[] = {
    {"rays: the quarter from 0 to 90 leaves out the start pixel's row, below the ray",
     false,
     ArcEnds::rays,
     {13, 7},
     {7, 1},
     {"...............", ".......###.....", "..........##...", "............#..", "............#..",
      ".............#.", ".............#.", "...............", "...............", "...............",
      "...............", "...............", "...............", "...............",
      "..............."}},
    {"pixels: the ray goes through the start pixel's centre, and the pixel is drawn",
     false,
     ArcEnds::pixels,
     {13, 7},
     {7, 1},
     {"...............", ".......###.....", "..........##...", "............#..", "............#..",
      ".............#.", ".............#.", ".............#.", "...............", "...............",
      "...............", "...............", "...............", "...............",
      "..............."}},
    {"rays: the left half from the top to the bottom is not symmetric",
     false,
     ArcEnds::rays,
     {7, 1},
     {7, 13},
     {"...............", ".....##........", "...##..........", "..#............", "..#............",
      ".#.............", ".#.............", ".#.............", ".#.............", ".#.............",
      "..#............", "..#............", "...##..........", ".....##........",
      "..............."}},
    {"pixels: the same half is, top and bottom",
     false,
     ArcEnds::pixels,
     {7, 1},
     {7, 13},
     {"...............", ".....###.......", "...##..........", "..#............", "..#............",
      ".#.............", ".#.............", ".#.............", ".#.............", ".#.............",
      "..#............", "..#............", "...##..........", ".....###.......",
      "..............."}},
    {"pixels: ends inside the ring, (12, 5) and (2, 5), joined to the outline",
     false,
     ArcEnds::pixels,
     {12, 5},
     {2, 5},
     {"...............", ".....#####.....", "...##.....##...", "..#.........#..", "..#.........#..",
      ".##.........##.", "...............", "...............", "...............", "...............",
      "...............", "...............", "...............", "...............",
      "..............."}},
    {"pixels: equal ends give the whole outline, with the end joined",
     false,
     ArcEnds::pixels,
     {12, 5},
     {12, 5},
     {"...............", ".....#####.....", "...##.....##...", "..#.........#..", "..#.........#..",
      ".#..........##.", ".#...........#.", ".#...........#.", ".#...........#.", ".#...........#.",
      "..#.........#..", "..#.........#..", "...##.....##...", ".....#####.....",
      "..............."}},
    {"rays: a pie's radii go to where the rays leave the circle",
     true,
     ArcEnds::rays,
     {12, 5},
     {2, 5},
     {"...............", ".....#####.....", "...##ooooo##...", "..#ooooooooo#..", ".##ooooooooo##.",
      "...##ooooo##...", ".....##o##.....", ".......#.......", "...............", "...............",
      "...............", "...............", "...............", "...............",
      "..............."}},
    {"pixels: a pie's radii end on the end pixels, which are joined",
     true,
     ArcEnds::pixels,
     {12, 5},
     {2, 5},
     {"...............", ".....#####.....", "...##ooooo##...", "..#ooooooooo#..", "..#ooooooooo#..",
      ".###ooooooo###.", "....##ooo##....", "......###......", "...............", "...............",
      "...............", "...............", "...............", "...............",
      "..............."}},
    {"pixels: a pie of equal ends is the whole disc with one radius, joined",
     true,
     ArcEnds::pixels,
     {12, 5},
     {12, 5},
     {"...............", ".....#####.....", "...##ooooo##...", "..#ooooooooo#..", "..#ooooooooo#..",
      ".#ooooooooo###.", ".#ooooooo##oo#.", ".#ooooo##oooo#.", ".#ooooooooooo#.", ".#ooooooooooo#.",
      "..#ooooooooo#..", "..#ooooooooo#..", "...##ooooo##...", ".....#####.....",
      "..............."}},
};

TEST(RasterArcEnds, PixelMaps) {
  for (const EndsCase& c : ends_cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas = canvas_for(c.expected);
    const Rect area =
        c.pie
            ? plat::raster::pie(canvas.target(), box, c.start, c.end, Stroke{ink, 1}, solid, c.ends)
            : plat::raster::arc(canvas.target(), box, c.start, c.end, Stroke{ink, 1}, c.ends);
    EXPECT_EQ(canvas.map(), c.expected);
    expect_area(area, c.expected);
    EXPECT_TRUE(canvas.margins_intact());
  }
}

// A wide arc's end pixels are drawn too, joined by 1-pixel lines: a pixel just inside
// its ring, and one well inside, at the centre.
TEST(RasterArcEnds, AWideArcDrawsItsEndPixels) {
  Canvas canvas(15, 15);
  plat::raster::arc(canvas.target(), box, WidePoint{12, 5}, WidePoint{7, 7}, Stroke{ink, 3},
                    ArcEnds::pixels);
  const Lines map = canvas.map();
  EXPECT_EQ(map[5][12], '#');
  EXPECT_EQ(map[7][7], '#');
  // The centre's ray is the one of angle 0: its join runs to the right.
  EXPECT_EQ(map[7][8], '#');
  EXPECT_EQ(map[7][6], '.');
  EXPECT_TRUE(canvas.margins_intact());
}

}  // namespace
