// The classic screen's figures through graphics.h on the headless backend, as pixel
// maps in the page and the window alike: both ends of every line (line, lineto,
// linerel, drawpoly, a styled and an exclusive-ored one), bars with both edges, thick
// lines, curves symmetric about their centre, arcs whose ends are those getarccoords
// gives, pies and sectors, fillellipse and fillpoly.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "classic_maps.h"
#include "graphics.h"
#include "inspect.h"

namespace {

using bgi::Profile;
using classic_maps::Lines;

// The last arc's ends, as getarccoords gives them, in red over what the arc drew.
void markarcends() {
  arccoordstype a;
  getarccoords(&a);
  putpixel(a.xstart, a.ystart, RED);
  putpixel(a.xend, a.yend, RED);
}

struct FigureCase {
  const char* name;
  void (*draw)();
  Lines expected;  // 16 by 9 from the top left corner
};

const FigureCase figure_cases[] = {
    {"a line draws both its ends",
     [] { line(1, 1, 8, 4); },
     {"................", ".##.............", "...##...........", ".....##.........",
      ".......##.......", "................", "................", "................",
      "................"}},
    {"... the same pixels drawn the other way",
     [] { line(8, 4, 1, 1); },
     {"................", ".##.............", "...##...........", ".....##.........",
      ".......##.......", "................", "................", "................",
      "................"}},
    {"a line to its own start is a point",
     [] { line(3, 3, 3, 3); },
     {"................", "................", "................", "...#............",
      "................", "................", "................", "................",
      "................"}},
    {"lineto and linerel: each joint and the last end drawn",
     [] {
       moveto(1, 1);
       lineto(6, 1);
       linerel(0, 4);
       linerel(-3, -2);
     },
     {"................", ".######.........", "......#.........", "...#..#.........",
      "....###.........", "......#.........", "................", "................",
      "................"}},
    {"an open drawpoly ends on its last point",
     [] {
       const int p[] = {1, 5, 5, 1, 9, 5};
       drawpoly(3, p);
     },
     {"................", ".....#..........", "....#.#.........", "...#...#........",
      "..#.....#.......", ".#.......#......", "................", "................",
      "................"}},
    {"rectangle: the corners once, as in the window",
     [] { rectangle(1, 1, 6, 4); },
     {"................", ".######.........", ".#....#.........", ".#....#.........",
      ".######.........", "................", "................", "................",
      "................"}},
    {"bar fills both its edges, its corners in any order",
     [] {
       bar(1, 1, 4, 3);
       bar(9, 4, 6, 1);
     },
     {"................", ".####.####......", ".####.####......", ".####.####......",
      "......####......", "................", "................", "................",
      "................"}},
    {"a thick line: three lines a pixel apart across its major axis",
     [] {
       setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
       line(2, 2, 12, 5);
     },
     {"................", "..##............", "..######........", "..#########.....",
      "....#########...", "........#####...", "...........##...", "................",
      "................"}},
    {"a thick rectangle: its sides' lines, end to end",
     [] {
       setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
       rectangle(2, 2, 9, 6);
     },
     {"................", "..########......", ".##########.....", ".##########.....",
      ".###....###.....", ".##########.....", ".##########.....", "..########......",
      "................"}},
    {"circle: x - r .. x + r, symmetric; radius 0 a pixel",
     [] {
       circle(5, 5, 3);
       circle(11, 5, 0);
     },
     {"................", "................", "....###.........", "...#...#........",
      "..#.....#.......", "..#.....#..#....", "..#.....#.......", "...#...#........",
      "....###........."}},
    {"arc: both end points drawn",
     [] { arc(2, 7, 0, 90, 5); },
     {"................", "................", "..###...........", ".....#..........",
      "......#.........", ".......#........", ".......#........", ".......#........",
      "................"}},
    {"arc: its ends (red) where getarccoords says, joined to the circle",
     [] {
       arc(7, 7, 30, 150, 5);
       markarcends();
     },
     {"................", "................", ".....#####......", "....#.....#.....",
      "...#.......#....", "..#r.......r#...", "................", "................",
      "................"}},
    {"ellipse: symmetric about its centre",
     [] { ellipse(7, 4, 0, 360, 6, 3); },
     {"................", "....#######.....", "..##.......##...", ".#...........#..",
      ".#...........#..", ".#...........#..", "..##.......##...", "....#######.....",
      "................"}},
    {"fillellipse: the same box, filled",
     [] {
       setfillstyle(SOLID_FILL, GREEN);
       fillellipse(6, 4, 5, 3);
     },
     {"................", "....#####.......", "..##ggggg##.....", ".#ggggggggg#....",
      ".#ggggggggg#....", ".#ggggggggg#....", "..##ggggg##.....", "....#####.......",
      "................"}},
    {"pieslice: radii to the arc's ends",
     [] {
       setfillstyle(SOLID_FILL, GREEN);
       pieslice(2, 7, 0, 90, 6);
     },
     {"................", "..###...........", "..#gg##.........", "..#gggg#........",
      "..#gggg#........", "..#ggggg#.......", "..#ggggg#.......", "..#######.......",
      "................"}},
    {"sector",
     [] {
       setfillstyle(SOLID_FILL, GREEN);
       sector(7, 5, 0, 180, 6, 4);
     },
     {"................", ".....#####......", "...##ggggg##....", "..#ggggggggg#...",
      ".#ggggggggggg#..", ".#############..", "................", "................",
      "................"}},
    {"fillpoly",
     [] {
       setfillstyle(SOLID_FILL, GREEN);
       const int p[] = {1, 6, 6, 1, 11, 6};
       fillpoly(3, p);
     },
     {"................", "......#.........", ".....#g#........", "....#ggg#.......",
      "...#ggggg#......", "..#ggggggg#.....", ".###########....", "................",
      "................"}},
    {"XOR: a rectangle changes each corner once, a line its end once",
     [] {
       setwritemode(XOR_PUT);
       rectangle(1, 1, 6, 4);
       line(8, 1, 8, 4);
       line(9, 1, 11, 1);
     },
     {"................", ".######.####....", ".#....#.#.......", ".#....#.#.......",
      ".######.#.......", "................", "................", "................",
      "................"}},
    {"a styled line's end pixel follows the pattern: on at step 10, off at 9",
     [] {
       setlinestyle(USERBIT_LINE, 0xAAAA, NORM_WIDTH);
       line(1, 1, 11, 1);
       line(1, 3, 10, 3);
     },
     {"................", ".#.#.#.#.#.#....", "................", ".#.#.#.#.#......",
      "................", "................", "................", "................",
      "................"}},
};

TEST(ClassicFigures, PixelMaps) {
  classic_maps::open_window(Profile::classic, 40, 30);
  for (const FigureCase& c : figure_cases) {
    SCOPED_TRACE(c.name);
    cleardevice();
    setcolor(WHITE);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    setfillstyle(SOLID_FILL, WHITE);
    c.draw();
    EXPECT_EQ(classic_maps::shown(0, 0, 16, 9), c.expected);
  }
}

// A window larger than its page cannot follow the page by itself: each figure is drawn
// into the page and the window repainted from it. A thick line is many lines, one
// repaint all the same (a thickness of a million was a million repaints of the window).
TEST(ClassicFigures, AThickLineRepaintsTheWindowOnce) {
  classic_maps::open_window(Profile::classic, 400, 300);  // on a 320 by 240 screen
  for (const int thickness : {int{THICK_WIDTH}, 1000000}) {
    SCOPED_TRACE(thickness);
    setlinestyle(SOLID_LINE, 0, thickness);
    const long before = plat::counters().block_copies;
    line(10, 10, 300, 20);
    rectangle(20, 20, 200, 150);
    EXPECT_EQ(plat::counters().block_copies - before, 2);
  }
  // The lines a million pixels thick cover the page above them, in the window too.
  EXPECT_EQ(classic_maps::shown(100, 0, 4, 2), (Lines{"####", "####"}));
}

// A thick line is its parallel lines that can reach a screen, however thick it is and
// wherever its ends: across the screen from far beyond its corners, a line thick beyond
// any screen is a few thousand lines (once it was a line for every pixel of its
// thickness, a billion for the thickest), and covers the whole page.
TEST(ClassicFigures, AThickLineIsTheLinesThatReachTheScreen) {
  classic_maps::open_window(Profile::classic, 320, 240);
  const struct {
    const char* name;
    int x1, y1, x2, y2;
  } cases[] = {
      {"down and right, from beyond the corners", -1000000000, -1000000000, 1000000000, 1000000000},
      {"up and right", -1000000000, 1000000000, 1000000000, -1000000000},
      {"steep", -500000000, -1000000000, 500000000, 1000000000},
      {"shallow, to the far end of int", -9, 35, INT_MAX - 1, INT_MAX / 2},
      {"across", -1000000000, 120, 1000000000, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int thickness : {1000000, INT_MAX - 1}) {
      SCOPED_TRACE(thickness);
      cleardevice();
      setcolor(WHITE);
      setlinestyle(SOLID_LINE, 0, thickness);
      const long before = plat::counters().polylines;
      line(c.x1, c.y1, c.x2, c.y2);
      // Two sides' worth of lines and a few, each drawn into the page and the window.
      ASSERT_LE(plat::counters().polylines - before, 4 * (plat::largest_side + 8));
      for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}})
        EXPECT_EQ(getpixel(x, y), WHITE) << x << ", " << y;
    }
  }
}

// Where each arc, ellipse, pieslice and sector ends, getarccoords says, and that pixel
// is drawn: every start and end angle a few degrees apart, radii 1 to 12.
TEST(ClassicFigures, EveryArcEndsWhereGetarccoordsSays) {
  classic_maps::open_window(Profile::classic, 40, 40);
  setfillstyle(EMPTY_FILL, BLACK);
  int missed = 0;
  for (int figure = 0; figure < 4; ++figure)
    for (int r = 1; r <= 12; ++r)
      for (int start = -30; start < 360; start += 13)
        for (int sweep = 1; sweep < 360; sweep += 29) {
          cleardevice();
          const int end = start + sweep;
          switch (figure) {
            case 0:
              arc(20, 20, start, end, r);
              break;
            case 1:
              ellipse(20, 20, start, end, r, r / 2 + 1);
              break;
            case 2:
              pieslice(20, 20, start, end, r);
              break;
            default:
              sector(20, 20, start, end, r + 2, r);
              break;
          }
          arccoordstype a;
          getarccoords(&a);
          if (classic_maps::pixel(a.xstart, a.ystart) != classic_maps::vga[WHITE] ||
              classic_maps::pixel(a.xend, a.yend) != classic_maps::vga[WHITE]) {
            ADD_FAILURE() << "figure " << figure << ", radius " << r << ", " << start << " to "
                          << end;
            if (++missed == 5) return;
          }
        }
}

}  // namespace
