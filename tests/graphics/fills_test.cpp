// Filled figures through graphics.h on the headless backend: pieslice and sector,
// fillpoly (a self-crossing polygon too), bar3d and floodfill as pixel maps in the page
// and the window alike; getpixel's colour numbers and true colours; the user fill
// pattern; the fill settings; and the coordinates of the last arc.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "fill_maps.h"
#include "graphics.h"
#include "inspect.h"
#include "platform/platform.h"

namespace inspect = bgi::inspect;

namespace {

using page_maps::Lines;

// A smaller table than the colours these tests could draw: any other colour reads as '?', which no
// expected map contains. Add an entry before using a new colour in a map.
constexpr page_maps::Named legend[] = {
    {'.', 0x000000},  // 0
    {'B', 0x0000FF},  // 1
    {'G', 0x00FF00},  // 2
    {'R', 0xFF0000},  // 4
    {'Y', 0xFFFF00},  // 14
    {'W', 0xFFFFFF},  // 15
};

class Fills : public ::testing::Test {
 protected:
  static constexpr int width = 48, height = 32;
  void SetUp() override { page_maps::open_window(width, height); }
  // Binds this file's legend to the shared helper, so the tests below pass coordinates alone and
  // get the comparison of page and window with each map.
  static Lines shown(int x, int y, int w, int h) { return page_maps::shown(legend, x, y, w, h); }
};

struct FigureCase {
  const char* name;
  void (*draw)();
  int x, y;
  Lines expected;
};

// The loop below draws with a red outline and a blue fill, so R and B tell the two apart. In
// bar3d(1, 4, 8, 10, 3, 1) the depth moves the back edges 3 right and 3 up: the top edge lies in
// row 4 - 3 = 1 and ends at x = 8 + 3 = 11.
const FigureCase figure_cases[] = {
    {"pieslice(6, 6, 0, 90, 5): a quarter, radii along row 6 and column 6",
     [] { pieslice(6, 6, 0, 90, 5); }, 0, 0,
     {".............",
      "......RR.....",
      "......RBRR...",
      "......RBBR...",
      "......RBBBR..",
      "......RBBBR..",
      "......RRRRR..",
      "............."}},
    {"pieslice(6, 6, 45, 135, 6): a wedge standing on its point",
     [] { pieslice(6, 6, 45, 135, 6); }, 0, 0,
     {"....RRRR.....",
      ".RRRBBBBRRR..",
      "..RBBBBBBR...",
      "...RBBBBR....",
      "....RBBBR....",
      ".....RBR.....",
      "......R......",
      "............."}},
    {"pieslice(6, 6, 90, 0, 5): from 90 round to 0, three quarters",
     [] { pieslice(6, 6, 90, 0, 5); }, 0, 0,
     {".............",
      "....RRR......",
      "..RRBBR......",
      "..RBBBR......",
      ".RBBBBR......",
      ".RBBBBR......",
      ".RBBBBRRRRR..",
      ".RBBBBBBBBR..",
      "..RBBBBBBR...",
      "..RRBBBBRR...",
      "....RRRR.....",
      "............."}},
    {"sector(8, 5, 180, 360, 7, 4): the lower half of an ellipse",
     [] { sector(8, 5, 180, 360, 7, 4); }, 0, 4,
     {".................",
      ".RRRRRRRRRRRRRR..",
      "..RBBBBBBBBBBR...",
      "...RRBBBBBBRR....",
      ".....RRRRRR......",
      "................."}},
    {"sector(8, 5, 0, 360, 7, 4): the whole ellipse and one radius",
     [] { sector(8, 5, 0, 360, 7, 4); }, 0, 0,
     {".................",
      ".....RRRRRR......",
      "...RRBBBBBBRR....",
      "..RBBBBBBBBBBR...",
      ".RBBBBBBBBBBBBR..",
      ".RBBBBBBRRRRRRR..",
      "..RBBBBBBBBBBR...",
      "...RRBBBBBBRR....",
      ".....RRRRRR......",
      "................."}},
    {"sector with HATCH_FILL: the pattern inside, aligned to the origin",
     [] {
       // HATCH_FILL sets column 7 and row 7 of each 8 by 8 tile. This upper half has its inside in
       // rows 2 to 4, so the column at x = 7 shows and the row does not.
       setfillstyle(HATCH_FILL, YELLOW);
       sector(8, 5, 0, 180, 7, 4);
     },
     0, 0,
     {".................",
      ".....RRRRRR......",
      "...RR..Y...RR....",
      "..R....Y.....R...",
      ".R.....Y......R..",
      ".RRRRRRRRRRRRRR..",
      "................."}},
    {"fillpoly: a triangle, closed and filled without a gap",
     [] {
       // The array does not repeat the first point. fillpoly closes the figure itself, which gives
       // the red side along x = 1 from (1, 7) back to (1, 1).
       const int p[] = {1, 1, 9, 1, 1, 7};
       fillpoly(3, p);
     },
     0, 0,
     {"...........",
      ".RRRRRRRRR.",
      ".RBBBBBRR..",
      ".RBBBBR....",
      ".RBBBR.....",
      ".RBRR......",
      ".RR........",
      ".R.........",
      "..........."}},
    {"fillpoly: a self-crossing bow tie, filled even-odd",
     [] {
       // The two slanting sides cross at (5, 4) and the other two are vertical, at x = 9 and x =
       // 1. The left and right triangles are therefore inside and filled, while the areas above
       // and below the crossing are outside.
       const int p[] = {1, 1, 9, 7, 9, 1, 1, 7};
       fillpoly(4, p);
     },
     0, 0,
     {"...........",
      ".R.......R.",
      ".RRR...RRR.",
      ".RBBR.RBBR.",
      ".RBBBRBBBR.",
      ".RBRR.RRBR.",
      ".RR.....RR.",
      ".R.......R.",
      "..........."}},
    {"fillpoly: a star's middle is covered twice, so left out",
     [] {
       // A ray from the middle crosses the outline an even number of times, so even-odd filling
       // leaves it out: row 5 is black from x = 4 to 6, while the points of the star have B, as at
       // (5, 2).
       const int p[] = {5, 0, 8, 9, 0, 3, 10, 3, 2, 9};
       fillpoly(5, p);
     },
     0, 0,
     {".....R......",
      ".....R......",
      "....RBR.....",
      "RRRRRRRRRRR.",
      ".RRBR.RBRR..",
      "...R...R....",
      "...RR.RR....",
      "...RRRRR....",
      "..RR...RR...",
      "..R.....R...",
      "............"}},
    {"fillpoly with EMPTY_FILL: the closed outline only",
     [] {
       // The same triangle as above with the blue fill switched off: the inside stays black and
       // the sides keep the drawing colour.
       setfillstyle(EMPTY_FILL, BLUE);
       const int p[] = {1, 1, 9, 1, 1, 7};
       fillpoly(3, p);
     },
     0, 0,
     {"...........",
      ".RRRRRRRRR.",
      ".R.....RR..",
      ".R....R....",
      ".R...R.....",
      ".R.RR......",
      ".RR........",
      ".R.........",
      "..........."}},
    {"fillpoly with fewer than one point draws nothing",
     [] {
       // The array is valid for the first two calls, so it is the counts 0 and -3 that must stop
       // them. The third has a good count and no array.
       const int p[] = {1, 1, 9, 1, 1, 7};
       fillpoly(0, p);
       fillpoly(-3, p);
       fillpoly(3, nullptr);
     },
     0, 0,
     {"....", "....", "...."}},
    {"bar3d(1, 4, 8, 10, 3, 1): front, side and top",
     [] { bar3d(1, 4, 8, 10, 3, 1); }, 0, 0,
     {"..............",
      "....RRRRRRRR..",
      "...R......RR..",
      "..R......R.R..",
      ".RRRRRRRR..R..",
      ".RBBBBBBR..R..",
      ".RBBBBBBR..R..",
      ".RBBBBBBR..R..",
      ".RBBBBBBR.R...",
      ".RBBBBBBRR....",
      ".RRRRRRRR.....",
      ".............."}},
    {"bar3d(8, 10, 1, 4, 3, 0): corners ordered, no top",
     [] { bar3d(8, 10, 1, 4, 3, 0); }, 0, 0,
     {"..............",
      "...........R..",
      "..........RR..",
      ".........R.R..",
      ".RRRRRRRR..R..",
      ".RBBBBBBR..R..",
      ".RBBBBBBR..R..",
      ".RBBBBBBR..R..",
      ".RBBBBBBR.R...",
      ".RBBBBBBRR....",
      ".RRRRRRRR.....",
      ".............."}},
    {"bar3d with depth 0: an outlined bar",
     [] { bar3d(1, 4, 8, 10, 0, 1); }, 0, 3,
     {"..........",
      ".RRRRRRRR.",
      ".RBBBBBBR.",
      ".RBBBBBBR.",
      ".RBBBBBBR.",
      ".RBBBBBBR.",
      ".RBBBBBBR.",
      ".RRRRRRRR.",
      ".........."}},
};

TEST_F(Fills, PixelMaps) {
  for (const FigureCase& c : figure_cases) {
    SCOPED_TRACE(c.name);
    cleardevice();
    setcolor(RED);
    setfillstyle(SOLID_FILL, BLUE);
    c.draw();
    EXPECT_EQ(shown(c.x, c.y, static_cast<int>(c.expected[0].size()),
                    static_cast<int>(c.expected.size())),
              c.expected);
  }
}

// ---- floodfill -----------------------------------------------------------------------

// A white box (2, 2) to (12, 8) on black, its inside 9 by 5.
void box() {
  // Leaves the drawing colour white and the fill style alone. The flood cases pass the same WHITE
  // to floodfill as the border.
  setcolor(WHITE);
  rectangle(2, 2, 12, 8);
}

// The box read from (1, 1), 13 by 9, with a margin of one pixel. It must stay defined before
// flood_cases, which copies it while the file's globals are initialized in their order of
// definition.
const Lines unchanged_box = {".............", ".WWWWWWWWWWW.", ".W.........W.",
                             ".W.........W.", ".W.........W.", ".W.........W.",
                             ".W.........W.", ".WWWWWWWWWWW.", "............."};

const FigureCase flood_cases[] = {
    {"a pattern fills the box's inside, aligned to the origin",
     [] {
       // The inside is x = 3..11, y = 3..7. In row 3 the set bits fall on even x, so G stands at x
       // = 4, 6, 8, 10; row 4 has it on odd x.
       box();
       setfillstyle(INTERLEAVE_FILL, GREEN);
       floodfill(5, 5, WHITE);
     },
     1, 1,
     {".............",
      ".WWWWWWWWWWW.",
      ".W.G.G.G.G.W.",
      ".WG.G.G.G.GW.",
      ".W.G.G.G.G.W.",
      ".WG.G.G.G.GW.",
      ".W.G.G.G.G.W.",
      ".WWWWWWWWWWW.",
      "............."}},
    {"a fill colour equal to the border colour neither stops nor reopens the fill",
     [] {
       // The pattern paints both white and black pixels. If the fill judged the area by what it
       // had just painted, the white ones would look like border and the black ones like pixels
       // still to fill. The whole inside must nevertheless be covered once.
       box();
       setfillstyle(INTERLEAVE_FILL, WHITE);
       floodfill(5, 5, WHITE);
     },
     1, 1,
     {".............",
      ".WWWWWWWWWWW.",
      ".W.W.W.W.W.W.",
      ".WW.W.W.W.WW.",
      ".W.W.W.W.W.W.",
      ".WW.W.W.W.WW.",
      ".W.W.W.W.W.W.",
      ".WWWWWWWWWWW.",
      "............."}},
    {"a gap in the border: the fill leaks out and fills the window around the box",
     [] {
       // The black pixel opens the top side at x = 7. The fill passes through it and paints it
       // too, hence the B in the middle of the row y = 2.
       box();
       putpixel(7, 2, BLACK);
       floodfill(5, 5, WHITE);
     },
     0, 0,
     {"BBBBBBBBBBBBBBB",
      "BBBBBBBBBBBBBBB",
      "BBWWWWWBWWWWWBB",
      "BBWBBBBBBBBBWBB",
      "BBWBBBBBBBBBWBB",
      "BBWBBBBBBBBBWBB",
      "BBWBBBBBBBBBWBB",
      "BBWBBBBBBBBBWBB",
      "BBWWWWWWWWWWWBB",
      "BBBBBBBBBBBBBBB"}},
    {"a diagonal border line lets no 4-connected fill through",
     [] {
       // The line leaves out its end point, so it is drawn one step further, to (7, -1), off the
       // window. Ended at (6, 0), it would leave that pixel black and the fill could pass along
       // row 0.
       setcolor(WHITE);
       line(0, 6, 7, -1);  // through (6, 0)
       floodfill(0, 0, WHITE);
     },
     0, 0,
     {"BBBBBBW.",
      "BBBBBW..",
      "BBBBW...",
      "BBBW....",
      "BBW.....",
      "BW......",
      "W.......",
      "........"}},
    {"a border that meets the window's edges: the edges close the area",
     [] {
       // The first line stops at y = 7, as its end point is left out. The corner (10, 8) comes
       // from the second, which covers x = 0..10.
       setcolor(WHITE);
       line(10, 0, 10, 8);
       line(0, 8, 11, 8);
       floodfill(2, 2, WHITE);
     },
     0, 0,
     {"BBBBBBBBBBW..",
      "BBBBBBBBBBW..",
      "BBBBBBBBBBW..",
      "BBBBBBBBBBW..",
      "BBBBBBBBBBW..",
      "BBBBBBBBBBW..",
      "BBBBBBBBBBW..",
      "BBBBBBBBBBW..",
      "WWWWWWWWWWW..",
      "............."}},
    {"a start on the border colour fills nothing",
     [] {
       box();
       floodfill(2, 5, WHITE);
     },
     1, 1,
     unchanged_box},
    {"EMPTY_FILL fills nothing",
     [] {
       box();
       setfillstyle(EMPTY_FILL, BLUE);
       floodfill(5, 5, WHITE);
     },
     1, 1,
     unchanged_box},
    {"the border colour is taken AND 63, as every colour",
     [] {
       // WHITE + 64 is 79, and 79 AND 63 is 15 again. Without the masking no pixel would count as
       // border and the fill would run over the box.
       box();
       floodfill(5, 5, WHITE + 64);
     },
     1, 1,
     {".............",
      ".WWWWWWWWWWW.",
      ".WBBBBBBBBBW.",
      ".WBBBBBBBBBW.",
      ".WBBBBBBBBBW.",
      ".WBBBBBBBBBW.",
      ".WBBBBBBBBBW.",
      ".WWWWWWWWWWW.",
      "............."}},
};

TEST_F(Fills, FloodFill) {
  for (const FigureCase& c : flood_cases) {
    SCOPED_TRACE(c.name);
    cleardevice();
    // The blue fill is the default for cases that set no style. The drawing colour needs no reset,
    // because each case sets it to white itself, directly or through box.
    setfillstyle(SOLID_FILL, BLUE);
    c.draw();
    EXPECT_EQ(shown(c.x, c.y, static_cast<int>(c.expected[0].size()),
                    static_cast<int>(c.expected.size())),
              c.expected);
    // Holds for the cases that fill nothing as well: a start on the border or an EMPTY_FILL is no
    // error.
    EXPECT_EQ(graphresult(), grOk);
  }
}

// The page is as large as the screen, the window smaller: the fill keeps to the
// window's area of the page, so a line from the window's top to its bottom divides it
// in the page as in the window, and the page beyond the window stays as it was.
TEST_F(Fills, FloodFillKeepsToTheWindowsAreaOfThePage) {
  setcolor(WHITE);
  // The end point is left out, so the line covers rows 0..31 and the page is open at row 32. A
  // fill that used the whole page would go round the line's lower end and reach its right side.
  line(20, 0, 20, height);
  setfillstyle(SOLID_FILL, BLUE);
  floodfill(5, 5, WHITE);
  EXPECT_EQ(shown(17, height - 2, 6, 2), (Lines{"BBBW..", "BBBW.."}));
  EXPECT_EQ(page_maps::page_map(legend, 0, height, 3, 1), Lines{"..."});
  EXPECT_EQ(page_maps::page_map(legend, width, 0, 1, 1), Lines{"."});
}

// A window larger than the screen reaches beyond the page: the fill keeps to the page
// there, in the window as in the page. Started beyond the page, it fills nothing (the
// window alone would have filled what it shows of the page: a fault the drawing fuzzer
// found); started inside, the window beyond the page stays as it was.
class FillsBeyondThePage : public Fills {
 protected:
  static constexpr int page_width = 320, page_height = 240;  // the screen of open_window
  // Does not call the base SetUp: that would open a 48 by 32 window first, and open_window skips
  // the test when a window already exists.
  void SetUp() override { page_maps::open_window(page_width + 20, page_height + 10); }
};

TEST_F(FillsBeyondThePage, FloodFillKeepsToThePageWhereTheWindowIsLarger) {
  // The rest of the test needs window pixels outside the page, so it stops here if the window was
  // cut down to the screen's size.
  ASSERT_EQ(inspect::window().windowwidth, page_width + 20);
  setfillstyle(SOLID_FILL, BLUE);
  floodfill(page_width + 5, page_height + 5, WHITE);
  EXPECT_EQ(shown(0, 0, 2, 2), (Lines{"..", ".."}));
  EXPECT_EQ(shown(page_width - 2, page_height - 2, 2, 2), (Lines{"..", ".."}));
  // The page has no pixels at (324, 244), so the window is read alone, as in the last two checks
  // of this test.
  EXPECT_EQ(page_maps::window_map(legend, page_width + 4, page_height + 4, 2, 2),
            (Lines{"..", ".."}));

  floodfill(5, 5, WHITE);
  EXPECT_EQ(shown(page_width - 2, page_height - 2, 2, 2), (Lines{"BB", "BB"}));
  // x = 319 is the page's last column and is filled; 320 and 321 lie in the window alone and stay
  // black. The next check does the same downward at row 239.
  EXPECT_EQ(page_maps::window_map(legend, page_width - 1, 0, 3, 1), Lines{"B.."});
  EXPECT_EQ(page_maps::window_map(legend, 0, page_height - 1, 1, 3), (Lines{"B", ".", "."}));
}

// The point is relative to the viewport, and a clipping viewport bounds the fill.
TEST_F(Fills, FloodFillTakesTheViewportsOriginAndClip) {
  box();
  setfillstyle(SOLID_FILL, BLUE);
  // The fill covers x = 4..8, both edges of the viewport included, and y = 3..7, where the box's
  // lower side stops it before the viewport's bottom at 20. The box's inside at x = 3 and x =
  // 9..11 stays black.
  setviewport(4, 3, 8, 20, 1);
  floodfill(1, 2, WHITE);  // (5, 5) of the window
  setviewport(0, 0, width - 1, height - 1, 0);
  EXPECT_EQ(shown(1, 1, 13, 9),
            (Lines{".............", ".WWWWWWWWWWW.", ".W.BBBBB...W.", ".W.BBBBB...W.",
                   ".W.BBBBB...W.", ".W.BBBBB...W.", ".W.BBBBB...W.", ".WWWWWWWWWWW.",
                   "............."}));
}

// ---- getpixel ------------------------------------------------------------------------

TEST_F(Fills, GetpixelGivesTheLowestColourNumberOrTheTrueColour) {
  struct Case {
    int drawn, read;
  };
  // Colours 24, 26, 50 and 60 repeat the values of 1, 6, 8 and 5.
  const Case cases[] = {{BLACK, BLACK}, {RED, RED},  {WHITE, WHITE}, {63, 63}, {24, 1},
                        {26, 6},        {50, 8},     {60, 5},        {79, 15}, {-1, 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE("putpixel colour " + std::to_string(c.drawn));
    putpixel(3, 4, c.drawn);
    EXPECT_EQ(getpixel(3, 4), c.read);
  }
  // A colour that no colour number has: its true colour.
  inspect::window().pagebitmap->pixels[4 * inspect::window().pagebitmap->width + 3] = 0x123456;
  EXPECT_EQ(getpixel(3, 4), COLOR(0x12, 0x34, 0x56));
  EXPECT_TRUE(IS_RGB_COLOR(getpixel(3, 4)));
  // Outside the page: 0.
  putpixel(0, 0, RED);
  EXPECT_EQ(getpixel(-1, 0), 0);
  EXPECT_EQ(getpixel(0, INT_MAX), 0);
  EXPECT_EQ(getpixel(INT_MIN, INT_MIN), 0);
  // Relative to the viewport.
  putpixel(12, 7, YELLOW);
  setviewport(10, 5, 30, 20, 1);
  EXPECT_EQ(getpixel(2, 2), YELLOW);
}

// ---- fill settings and the user pattern ----------------------------------------------

TEST_F(Fills, UserFillPattern) {
  char pattern[8];
  getfillpattern(pattern);
  EXPECT_EQ(std::string(pattern, 8), std::string(8, '\xFF')) << "until set: every bit";

  // Counts the brushes alive before the first pattern is set. The same difference is taken again
  // after both patterns have been used and must be equal.
  const long brushes = plat::counters().created_of(plat::ObjectKind::brush) -
                       plat::counters().deleted_of(plat::ObjectKind::brush);
  // One byte per row, the top one first, with the highest bit at the left. The last byte is zero,
  // so the strings are built with an explicit length of 8 and do not stop at a terminator.
  const char arrow[8] = {'\x18', '\x3C', '\x7E', '\xFF', '\x18', '\x18', '\x18', '\x00'};
  setfillpattern(arrow, GREEN);
  fillsettingstype settings{};
  getfillsettings(&settings);
  EXPECT_EQ(settings.pattern, USER_FILL);
  EXPECT_EQ(settings.color, GREEN);
  getfillpattern(pattern);
  EXPECT_EQ(std::string(pattern, 8), std::string(arrow, 8));

  // 1 bits in the fill colour, 0 bits in colour 0, repeating from the origin.
  bar(0, 0, 10, 9);
  EXPECT_EQ(shown(0, 0, 10, 9), (Lines{"...GG.....", "..GGGG....", ".GGGGGG..G", "GGGGGGGGGG",
                                       "...GG.....", "...GG.....", "...GG.....", "..........",
                                       "...GG....."}));
  // setfillstyle(USER_FILL, c) takes the same pattern in another colour.
  setfillstyle(USER_FILL, RED);
  bar(0, 0, 8, 2);
  EXPECT_EQ(shown(0, 0, 8, 2), (Lines{"...RR...", "..RRRR.."}));
  // Setting it again replaces the brush: no brush is left over.
  const char stripes[8] = {'\xF0', '\xF0', '\xF0', '\xF0', '\xF0', '\xF0', '\xF0', '\xF0'};
  setfillpattern(stripes, YELLOW);
  bar(0, 0, 8, 1);
  EXPECT_EQ(shown(0, 0, 8, 1), Lines{"YYYY...."});
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::brush) -
                plat::counters().deleted_of(plat::ObjectKind::brush),
            brushes);
  // A null pattern changes nothing.
  setfillpattern(nullptr, BLUE);
  getfillsettings(&settings);
  EXPECT_EQ(settings.color, YELLOW);
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(Fills, FillSettingsFollowSetfillstyle) {
  fillsettingstype settings{};
  getfillsettings(&settings);
  EXPECT_EQ(settings.pattern, SOLID_FILL);
  EXPECT_EQ(settings.color, WHITE);
  // 13 + 64 is 77, and getfillsettings reports it as 13: the masked number is kept, not the
  // argument.
  setfillstyle(HATCH_FILL, 13 + 64);
  getfillsettings(&settings);
  EXPECT_EQ(settings.pattern, HATCH_FILL);
  EXPECT_EQ(settings.color, 13);
  // Has no result to compare; the call must simply return without writing through the null
  // pointer.
  getfillsettings(nullptr);
}

// ---- getarccoords --------------------------------------------------------------------

TEST_F(Fills, ArcCoordsOfTheLastArc) {
  struct Case {
    const char* name;
    void (*draw)();
    arccoordstype expected;
  };
  // Start and end are the centre plus the offset at each angle, with y upward: pieslice at 45 and
  // 135 degrees with radius 10 gives (10 + 7, 10 - 7) = (17, 3) and (10 - 7, 10 - 7) = (3, 3).
  const Case cases[] = {
      {"arc(20, 10, 0, 90, 5)", [] { arc(20, 10, 0, 90, 5); }, {20, 10, 25, 10, 20, 5}},
      {"ellipse(10, 10, 0, 180, 8, 4)",
       [] { ellipse(10, 10, 0, 180, 8, 4); },
       {10, 10, 18, 10, 2, 10}},
      {"pieslice(10, 10, 45, 135, 10)",
       [] { pieslice(10, 10, 45, 135, 10); },
       {10, 10, 17, 3, 3, 3}},
      {"sector(10, 10, 90, 270, 6, 3)",
       [] { sector(10, 10, 90, 270, 6, 3); },
       {10, 10, 10, 7, 10, 13}},
      {"other figures leave them",
       [] {
         // Expects the values of the sector case, so it has to stay directly after it: these three
         // figures must not overwrite the stored coordinates.
         line(0, 0, 5, 5);
         fillellipse(3, 3, 2, 2);
         bar(0, 0, 2, 2);
       },
       {10, 10, 10, 7, 10, 13}},
  };
  // Preset to 1 so that the zeros compared next must have been written by getarccoords.
  arccoordstype got{1, 1, 1, 1, 1, 1};
  getarccoords(&got);
  EXPECT_EQ((std::vector<int>{got.x, got.y, got.xstart, got.ystart, got.xend, got.yend}),
            (std::vector<int>{0, 0, 0, 0, 0, 0}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.draw();
    getarccoords(&got);
    const arccoordstype& e = c.expected;
    EXPECT_EQ((std::vector<int>{got.x, got.y, got.xstart, got.ystart, got.xend, got.yend}),
              (std::vector<int>{e.x, e.y, e.xstart, e.ystart, e.xend, e.yend}));
  }
}

// ---- arguments from the whole int range, and allocation --------------------------------

TEST_F(Fills, HugeArgumentsFinishAtOnce) {
  setcolor(RED);
  setfillstyle(SOLID_FILL, BLUE);
  pieslice(INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX);
  sector(INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MIN, INT_MAX);
  bar3d(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 1);
  const int p[] = {INT_MIN, INT_MIN, INT_MAX, 0, 0, INT_MAX};
  fillpoly(3, p);
  floodfill(INT_MAX, INT_MIN, WHITE);
  // A pie about (0, 0) far larger than the window covers it: the radius along row 0.
  pieslice(0, 0, 270, 360, INT_MAX);
  EXPECT_EQ(shown(0, 0, 4, 2), (Lines{"RRRR", "RBBB"}));
}

// A point at INT_MAX in a viewport away from the window's corner lies beyond int on the
// page: nothing is filled or read there (adding the origin overflowed; the drawing
// fuzzer found it, and the sanitizer build sees it).
TEST_F(Fills, APointBeyondIntFromTheViewportsOriginIsOffThePage) {
  setviewport(1, 1, 10, 10, 0);
  setfillstyle(SOLID_FILL, BLUE);
  floodfill(INT_MAX, INT_MAX, WHITE);
  floodfill(INT_MAX, 0, WHITE);
  EXPECT_EQ(getpixel(INT_MAX, 0), 0);
  EXPECT_EQ(getpixel(0, INT_MAX), 0);
  setviewport(0, 0, width - 1, height - 1, 0);
  // The page holds no white border, so a fill that had started anywhere on it would have reached
  // this corner.
  EXPECT_EQ(shown(0, 0, 3, 2), (Lines{"...", "..."}));
}

TEST_F(Fills, FilledFiguresAllocateNothing) {
  setcolor(RED);
  line(0, 0, 1, 0);  // the pen is made first
  const int points[] = {0, 0, 10, 10, 20, 0, 30, 10, 5, 20};
  arccoordstype arcs;
  fillsettingstype fills;
  const long before = support::allocations();
  // The rounds take a solid fill and then a pattern twice, and round % 2 draws bar3d without, with
  // and without its top. The sector from 300 to 60 degrees passes through 0.
  for (int round = 0; round < 3; ++round) {
    setfillstyle(round == 0 ? SOLID_FILL : XHATCH_FILL, BLUE);
    pieslice(20, 15, 10, 200, 9);
    sector(20, 15, 300, 60, 12, 6);
    fillpoly(5, points);
    bar3d(5, 10, 25, 25, 4, round % 2);
    getpixel(3, 3);
    getarccoords(&arcs);
    getfillsettings(&fills);
  }
  EXPECT_EQ(support::allocations() - before, 0);
}

}  // namespace
