// The library's figures through graphics.h on the headless backend: the pixels of bar,
// rectangle, line, the 13 fill patterns, arc, ellipse, fillellipse and putpixel, in
// the page and the window alike; the PenCache's pens and selections; ellipsepoint;
// arguments from the whole int range; and no allocation while drawing.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "figure_maps.h"
#include "fill_maps.h"
#include "graphics.h"
#include "inspect.h"
#include "platform/platform.h"

namespace inspect = bgi::inspect;

namespace {

using Lines = std::vector<std::string>;

// One character per colour number used below; '?' for any other pixel.
struct Named {
  char symbol;
  std::uint32_t rgb;
};
// No expected map contains '?', so a pixel in a colour missing from this table fails its test. A
// case that draws in a new colour needs an entry here first.
constexpr Named legend[] = {
    {'.', 0x000000},  // 0
    {'B', 0x0000FF},  // 1
    {'R', 0xFF0000},  // 4
    {'M', 0xFF00FF},  // 5
    {'L', 0xD3D3D3},  // 7
    {'W', 0xFFFFFF},  // 15
    {'c', 0xDC143C},  // 34
    {'g', 0xFFD700},  // 63
};

char symbol_of(std::uint32_t rgb) {
  for (const Named& n : legend)
    if (n.rgb == rgb) return n.symbol;
  return '?';
}

// Opens a 48 by 32 window on a 320 by 240 headless screen; each test runs in its own
// process, so each gets a fresh library.
class Figures : public ::testing::Test {
 protected:
  static constexpr int width = 48, height = 32;

  // open_window can skip or fail an ASSERT, which returns from that function alone. googletest
  // then leaves out the test body, because the skip or fatal failure happened during SetUp.
  void SetUp() override { page_maps::open_window(width, height); }

  // The pixels of the page at (x, y), w by h, after checking that the window shows
  // exactly the same.
  Lines shown(int x, int y, int w, int h) {
    // The comparison is an EXPECT, so a mismatch is recorded and the page's rows are still
    // returned for the caller to compare with its own map.
    Lines page = page_map(x, y, w, h);
    EXPECT_EQ(window_map(x, y, w, h), page) << "the window differs from the page";
    return page;
  }

  static Lines page_map(int x0, int y0, int w, int h) {
    return support::page_map(x0, y0, w, h, symbol_of);
  }
  static Lines window_map(int x0, int y0, int w, int h) {
    return support::window_map(x0, y0, w, h, symbol_of);
  }

  static void whitebackground() {
    // bar leaves out its right and bottom edges, so width and height as the second corner paint x
    // = 0..47 and y = 0..31, the whole window. The style stays solid white afterwards, so a caller
    // sets its own style after this call, not before.
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, width, height);
  }
};

// ---- bar, rectangle, line ------------------------------------------------------------

struct FigureCase {
  const char* name;
  void (*draw)();
  // The position of the map's top left symbol. The size comes from expected: its first row gives
  // the width and its row count the height, so it must not be empty and its rows must be equally
  // long.
  int x, y;
  Lines expected;
};

// The bar and rectangle maps start at (9, 9), one pixel before the figure, so the margin around it
// is compared too. With the same arguments bar paints 10..19, ten W in a row, and rectangle
// 10..20, eleven.
const FigureCase edge_cases[] = {
    {"bar(10, 10, 20, 20): right and bottom edges left out",
     [] { bar(10, 10, 20, 20); }, 9, 9,
     {"............", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.",
      ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.",
      ".WWWWWWWWWW.", "............"}},
    {"bar(20, 20, 10, 10): the corners are ordered",
     [] { bar(20, 20, 10, 10); }, 9, 9,
     {"............", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.",
      ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.",
      ".WWWWWWWWWW.", "............"}},
    {"bar(20, 10, 10, 20): mixed corners too",
     [] { bar(20, 10, 10, 20); }, 9, 9,
     {"............", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.",
      ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.", ".WWWWWWWWWW.",
      ".WWWWWWWWWW.", "............"}},
    {"bar(10, 10, 10, 20) is empty",
     [] { bar(10, 10, 10, 20); }, 9, 9,
     {"...", "...", "...", "...", "...", "...", "...", "...", "...", "...", "...", "..."}},
    {"rectangle(10, 10, 20, 20): all four corners, (20, 20) included",
     [] { rectangle(10, 10, 20, 20); }, 9, 9,
     {".............", ".WWWWWWWWWWW.", ".W.........W.", ".W.........W.", ".W.........W.",
      ".W.........W.", ".W.........W.", ".W.........W.", ".W.........W.", ".W.........W.",
      ".W.........W.", ".WWWWWWWWWWW.", "............."}},
    {"rectangle(20, 20, 10, 10): drawn the other way round, the same pixels",
     [] { rectangle(20, 20, 10, 10); }, 9, 9,
     {".............", ".WWWWWWWWWWW.", ".W.........W.", ".W.........W.", ".W.........W.",
      ".W.........W.", ".W.........W.", ".W.........W.", ".W.........W.", ".W.........W.",
      ".W.........W.", ".WWWWWWWWWWW.", "............."}},
    {"line(0, 0, 10, 0) draws x = 0..9",
     [] { line(0, 0, 10, 0); }, 0, 0,
     {"WWWWWWWWWW..", "............"}},
    {"line(10, 0, 0, 0) draws x = 10..1",
     [] { line(10, 0, 0, 0); }, 0, 0,
     {".WWWWWWWWWW.", "............"}},
    {"drawpoly through three points leaves out only the last",
     [] {
       // The segments run from (0, 0) to (4, 4) and from there to (8, 0). A line leaves out its
       // end point, but (4, 4) is painted as the start of the second segment, so (8, 0) alone
       // stays empty.
       const int points[] = {0, 0, 4, 4, 8, 0};
       drawpoly(3, points);
     },
     0, 0,
     {"W........", ".W.....W.", "..W...W..", "...W.W...", "....W....", "........."}},
    {"drawpoly with one point or none draws nothing",
     [] {
       // One point makes no segment, the counts 0 and -1 must not be used as lengths, and the last
       // call has a usable count but no array to read.
       const int points[] = {3, 3};
       drawpoly(1, points);
       drawpoly(0, points);
       drawpoly(-1, points);
       drawpoly(2, nullptr);
     },
     0, 0,
     {".....", ".....", ".....", "....."}},
    {"putpixel sets one pixel",
     [] { putpixel(2, 1, WHITE); }, 0, 0,
     {"....", "..W.", "...."}},
    {"arc(8, 8, 90, 270, 7): the left half, from the top down to the bottom",
     [] {
       // Angles run counterclockwise from the right, so 90 is the top and 270 the bottom. Radius 7
       // about (8, 8) spans 1 up to but not including 15: the red pixels lie in rows 1 to 14, the
       // leftmost in column 1.
       setcolor(RED);
       arc(8, 8, 90, 270, 7);
     },
     0, 0,
     {"................", ".....RRR........", "....R...........", "...R............",
      "..R.............", ".R..............", ".R..............", ".R..............",
      ".R..............", ".R..............", ".R..............", "..R.............",
      "...R............", "....R...........", ".....RRR........", "................"}},
    {"ellipse(10, 6, 0, 360, 8, 4): the whole ellipse",
     [] { ellipse(10, 6, 0, 360, 8, 4); }, 0, 0,
     {"....................", "....................", "......WWWWWWWW......",
      "....WW........WW....", "...W............W...", "..W..............W..",
      "..W..............W..", "...W............W...", "....WW........WW....",
      "......WWWWWWWW......", "....................", "...................."}},
    {"fillellipse: a colour 4 outline over a checkerboard of 34 and 0",
     [] {
       // The checkerboard follows the window's coordinates: colour 34 lies on x = 6, 8, 10 in row
       // 3 and on the odd x from 3 to 11 in row 4. Colour 0 looks like the cleared page here; the
       // pattern test below checks over white that clear bits are painted.
       setcolor(RED);
       setfillstyle(INTERLEAVE_FILL, 34);
       fillellipse(8, 6, 6, 4);
     },
     0, 0,
     {"................", "................", ".....RRRRRR.....", "...RR.c.c.cRR...",
      "..Rc.c.c.c.c.R..", "..R.c.c.c.c.cR..", "..Rc.c.c.c.c.R..", "..R.c.c.c.c.cR..",
      "...RRc.c.c.RR...", ".....RRRRRR.....", "................", "................"}},
    {"EMPTY_FILL: fillellipse draws only its outline",
     [] {
       setfillstyle(EMPTY_FILL, RED);
       fillellipse(8, 6, 6, 4);
     },
     0, 0,
     {"................", "................", ".....WWWWWW.....", "...WW......WW...",
      "..W..........W..", "..W..........W..", "..W..........W..", "..W..........W..",
      "...WW......WW...", ".....WWWWWW.....", "................", "................"}},
    {"EMPTY_FILL: bar paints nothing",
     [] {
       setfillstyle(EMPTY_FILL, RED);
       bar(0, 0, 4, 3);
     },
     0, 0,
     {".....", ".....", ".....", "....."}},
    {"fillellipse in colour 0 with solid fill 0 erases a figure, outline and inside",
     [] {
       // Both fillellipse calls take the same arguments, so the second must cover exactly the
       // pixels of the first. One that it missed would remain as R from the outline or W from the
       // inside.
       setcolor(RED);
       setfillstyle(SOLID_FILL, WHITE);
       fillellipse(8, 6, 6, 4);
       setcolor(BLACK);
       setfillstyle(SOLID_FILL, BLACK);
       fillellipse(8, 6, 6, 4);
     },
     0, 0,
     {"................", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "................", "................", "................"}},
};

TEST_F(Figures, PixelMaps) {
  // One process draws every case, each on a cleared page with the default state.
  for (const FigureCase& c : edge_cases) {
    SCOPED_TRACE(c.name);
    // The library's state outlives a case, so the page, the drawing colour and the fill style are
    // all reset here; otherwise the red or the INTERLEAVE_FILL of one case would show in the next.
    cleardevice();
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, WHITE);
    c.draw();
    EXPECT_EQ(shown(c.x, c.y, static_cast<int>(c.expected[0].size()),
                    static_cast<int>(c.expected.size())),
              c.expected);
  }
}

// ---- the 13 fill patterns ------------------------------------------------------------

struct PatternCase {
  int style;
  Lines grid;  // at (8, 8): the pattern's own rows and columns, aligned to the origin
};

// EMPTY_FILL leaves the white background, so its grid is W and not colour 0. USER_FILL is solid
// red because this test sets no pattern and the library starts with every bit set.
const PatternCase pattern_cases[] = {
    {EMPTY_FILL, {"WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW"}},
    {SOLID_FILL, {"RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR"}},
    {LINE_FILL, {"........", "........", "........", "........", "........", "........", "........", "RRRRRRRR"}},
    {LTSLASH_FILL, {".......R", "......R.", ".....R..", "....R...", "...R....", "..R.....", ".R......", "R......."}},
    {SLASH_FILL, {"R......R", "......RR", ".....RR.", "....RR..", "...RR...", "..RR....", ".RR.....", "RR......"}},
    {BKSLASH_FILL, {"RR......", ".RR.....", "..RR....", "...RR...", "....RR..", ".....RR.", "......RR", "R......R"}},
    {LTBKSLASH_FILL, {"R.......", ".R......", "..R.....", "...R....", "....R...", ".....R..", "......R.", ".......R"}},
    {HATCH_FILL, {".......R", ".......R", ".......R", ".......R", ".......R", ".......R", ".......R", "RRRRRRRR"}},
    {XHATCH_FILL, {"R......R", ".R....R.", "..R..R..", "...RR...", "...RR...", "..R..R..", ".R....R.", "R......R"}},
    {INTERLEAVE_FILL, {".R.R.R.R", "R.R.R.R.", ".R.R.R.R", "R.R.R.R.", ".R.R.R.R", "R.R.R.R.", ".R.R.R.R", "R.R.R.R."}},
    {WIDE_DOT_FILL, {"........", "........", "........", "........", "........", "........", "........", ".......R"}},
    {CLOSE_DOT_FILL, {".R...R..", "........", "...R...R", "........", ".R...R..", "........", "...R...R", "........"}},
    {USER_FILL, {"RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR"}},
};

// Over white, a bar from (3, 5) in each style: the clear bits are painted colour 0,
// and the pattern keeps to the device origin, not to the bar's corner.
TEST_F(Figures, FillPatternsAreAlignedToTheOriginAndOpaque) {
  for (const PatternCase& c : pattern_cases) {
    SCOPED_TRACE("fill style " + std::to_string(c.style));
    // Repainted for each style: over the previous pattern, a clear bit that was left unpainted
    // could pass as colour 0.
    whitebackground();
    setfillstyle(c.style, RED);
    // The bar covers x = 3..19 and y = 5..20, so the square read at (8, 8) lies inside it. As the
    // pattern repeats every 8 pixels, (8, 8) shows its row 0, column 0; counted from the bar's
    // corner it would be row 3, column 5.
    bar(3, 5, 20, 21);
    EXPECT_EQ(shown(8, 8, 8, 8), c.grid);
  }
}

// ---- colours of figures --------------------------------------------------------------

struct ColourCase {
  const char* name;
  void (*draw)();
  char expected;  // at (1, 1), over white
};

// Colour numbers are taken AND 63: 64 gives 0, -1 has every bit set and gives 63, and 79 = 64 + 15
// gives 15.
const ColourCase colour_cases[] = {
    {"setcolor(64) draws colour 0", [] { setcolor(64); line(0, 1, 4, 1); }, '.'},
    {"setcolor(-1) draws colour 63", [] { setcolor(-1); line(0, 1, 4, 1); }, 'g'},
    {"putpixel(x, y, 79) draws colour 15 and leaves the drawing colour",
     [] { setcolor(RED); putpixel(1, 1, 79); }, 'W'},
    {"setfillstyle(1, 64) fills colour 0", [] { setfillstyle(SOLID_FILL, 64); bar(0, 0, 4, 4); }, '.'},
    {"setcolor(4) then arc: colour 4 whatever came before",
     [] {
       // The blue line paints (1, 1) first. The arc about (3, 1) with radius 2 has its leftmost
       // column at x = 1 and crosses the same pixel, so R there shows that the arc did not keep
       // the blue pen.
       setcolor(BLUE);
       line(0, 1, 4, 1);
       setcolor(RED);
       arc(3, 1, 90, 270, 2);
     },
     'R'},
    {"a fill after setcolor keeps the fill colour",
     [] {
       // The first bar covers (0, 0) alone, so the pixel read at (1, 1) comes from the second,
       // drawn after setcolor. An L there would mean that setcolor had changed the fill colour.
       setfillstyle(SOLID_FILL, MAGENTA);
       bar(0, 0, 1, 1);
       setcolor(LIGHTGRAY);
       bar(0, 0, 4, 4);
     },
     'M'},
};

TEST_F(Figures, ColoursAreMaskedAndFillsKeepTheirColour) {
  for (const ColourCase& c : colour_cases) {
    SCOPED_TRACE(c.name);
    whitebackground();
    setcolor(WHITE);
    c.draw();
    EXPECT_EQ(shown(1, 1, 1, 1), Lines{std::string(1, c.expected)});
  }
  // putpixel leaves the drawing colour: a line after it is still red.
  whitebackground();
  setcolor(RED);
  putpixel(5, 5, BLUE);
  line(0, 2, 3, 2);
  EXPECT_EQ(shown(0, 2, 3, 1), Lines{"RRR"});
}

// ---- ellipsepoint --------------------------------------------------------------------

TEST(EllipsePoint, OffsetsAreCutTowardZero) {
  struct Case {
    int angle, a, b;
    long long dx, dy;
  };
  // y grows downward, so 45 degrees gives a negative dy. 10 * cos 45 is 7.07, cut to 7; at 225
  // degrees -7.07 becomes -7, where rounding down would give -8. If either radius is 0 both
  // offsets are 0: (30, 0, 4) does not give the -2 that 4 * sin 30 suggests.
  const Case cases[] = {
      {45, 10, 10, 7, -7}, {135, 10, 10, -7, -7}, {90, 8, 4, 0, -4}, {180, 8, 4, -8, 0},
      {0, 8, 4, 8, 0},     {270, 8, 4, 0, 4},     {360, 8, 4, 8, 0}, {-90, 8, 4, 0, 4},
      {30, 0, 4, 0, 0},    {30, 8, 0, 0, 0},      {225, 10, 10, -7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ellipsepoint(" + std::to_string(c.angle) + ", " + std::to_string(c.a) + ", " +
                 std::to_string(c.b) + ")");
    const inspect::Offset p = inspect::ellipsepoint(c.angle, c.a, c.b);
    EXPECT_EQ(p.dx, c.dx);
    EXPECT_EQ(p.dy, c.dy);
  }
}

// ---- the PenCache --------------------------------------------------------------------

long pens_created() { return plat::counters().created_of(plat::ObjectKind::pen); }
long pens_deleted() { return plat::counters().deleted_of(plat::ObjectKind::pen); }
long pen_selects() { return plat::counters().selected_of(plat::ObjectKind::pen); }

// Whether the list holds a pen of this colour number.
bool cached(int colour) {
  // The list is circular with pencache as its head, so coming back to the head ends the search.
  // That test precedes the cast, which keeps the head from being read as a PenNode. Keys are
  // colour + 64: colour 1 is looked for as 65.
  for (bgi::PenLink* l = inspect::drawing().pencache.next; l != &inspect::drawing().pencache;
       l = l->next)
    if (static_cast<bgi::PenNode*>(l)->colorkey == colour + 64) return true;
  return false;
}

TEST_F(Figures, PenCacheKeepsEightPensAndReleasesTheOldest) {
  const long created = pens_created(), deleted = pens_deleted();
  for (int colour = 1; colour <= 8; ++colour) {
    setcolor(colour);
    line(0, colour, 5, colour);
  }
  EXPECT_EQ(pens_created() - created, 8);
  EXPECT_EQ(pens_deleted() - deleted, 0);
  // Eight pens leave no spare node, so the next new colour has to push out an existing pen.
  EXPECT_EQ(inspect::drawing().pencache.free, nullptr);

  // The ninth colour makes a pen and releases the pen of the first.
  setcolor(9);
  line(0, 9, 5, 9);
  EXPECT_EQ(pens_created() - created, 9);
  EXPECT_EQ(pens_deleted() - deleted, 1);
  EXPECT_FALSE(cached(1));
  EXPECT_TRUE(cached(2));

  // The first colour again: a new pen, and the second colour's pen goes.
  setcolor(1);
  line(0, 1, 5, 1);
  EXPECT_EQ(pens_created() - created, 10);
  EXPECT_EQ(pens_deleted() - deleted, 2);
  EXPECT_TRUE(cached(1));
  EXPECT_FALSE(cached(2));
  EXPECT_EQ(inspect::drawing().currentpen->colour, plat::palette_index(65));

  // A cached colour is found and moved to the front without a new pen; its figure is
  // drawn in its colour.
  setcolor(5);
  line(0, 20, 5, 20);
  EXPECT_EQ(pens_created() - created, 10);
  EXPECT_EQ(static_cast<const bgi::PenNode*>(inspect::drawing().pencache.next)->colorkey, 5 + 64);
  EXPECT_EQ(shown(0, 20, 5, 1), Lines{"MMMMM"});
}

TEST_F(Figures, PenCacheSelectsOncePerRunOfOneColour) {
  setcolor(RED);
  // Read after setcolor and before the first figure, so the one pen counted next is made by the
  // line, on demand, and not by setcolor.
  const long created = pens_created(), selects = pen_selects();
  line(0, 0, 5, 0);
  EXPECT_EQ(pens_created() - created, 1);
  EXPECT_EQ(pen_selects() - selects, 2) << "one select into each DC";
  line(0, 1, 5, 1);
  rectangle(1, 1, 4, 4);
  arc(10, 10, 0, 90, 3);
  ellipse(10, 10, 0, 360, 4, 2);
  fillellipse(10, 10, 4, 2);
  EXPECT_EQ(pens_created() - created, 1);
  EXPECT_EQ(pen_selects() - selects, 2);
  // bar and putpixel select no pen and leave the current one in place.
  plat::Pen* pen = inspect::drawing().currentpen;
  bar(0, 0, 3, 3);
  putpixel(1, 1, BLUE);
  EXPECT_EQ(inspect::drawing().currentpen, pen);
  EXPECT_EQ(pen_selects() - selects, 2);
  // Back and forth between two cached colours: a select each time, no new pen.
  setcolor(BLUE);
  line(0, 2, 5, 2);
  setcolor(RED);
  line(0, 3, 5, 3);
  EXPECT_EQ(pens_created() - created, 2);
  EXPECT_EQ(pen_selects() - selects, 6);
}

// ---- arguments from the whole int range ----------------------------------------------

TEST_F(Figures, HugeArgumentsFinishAtOnceAndDrawTheirVisiblePart) {
  setcolor(RED);
  setfillstyle(SOLID_FILL, BLUE);
  fillellipse(0, 0, INT_MAX, INT_MAX);  // the window lies well inside
  EXPECT_EQ(shown(0, 0, 4, 2), (Lines{"BBBB", "BBBB"}));
  // The calls from here to putpixel have no map of their own. They must return without walking the
  // range of int, some four thousand million steps, and leave the corner as the map below shows
  // it.
  fillellipse(INT_MIN, INT_MIN, INT_MIN, INT_MIN);
  fillellipse(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  ellipse(INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN);
  arc(INT_MAX, INT_MIN, 0, 360, INT_MIN);
  arc(0, 0, INT_MIN, INT_MAX, INT_MAX);
  bar(INT_MIN, INT_MIN, INT_MIN, INT_MAX);
  putpixel(INT_MIN, INT_MAX, RED);
  line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // through (0, 0) and (1, 1)
  // The line crosses row 30 from edge to edge, so the map read at (44, 29) has B in its first row
  // and R in its second. The rectangle's sides lie at the limits of int and touch neither map.
  line(INT_MIN, 30, INT_MAX, 30);
  rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(shown(0, 0, 4, 2), (Lines{"RBBB", "BRBB"}));
  EXPECT_EQ(shown(44, 29, 4, 2), (Lines{"BBBB", "RRRR"}));
  bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // the whole page
  EXPECT_EQ(shown(0, 0, 2, 1), Lines{"BB"});
  // (318, 238) lies beyond the 48 by 32 window, so the page is read alone here.
  EXPECT_EQ(page_map(318, 238, 2, 2), (Lines{"BB", "BB"}));
}

// ---- allocation ----------------------------------------------------------------------

TEST_F(Figures, DrawingAllocatesNothing) {
  // The pens of the colours are made first; they are kept for later figures.
  const int colours[] = {RED, BLUE, WHITE};
  for (int c : colours) {
    setcolor(c);
    line(0, 0, 1, 0);
  }
  const int points[] = {0, 0, 10, 10, 20, 0, 30, 10};
  const long before = support::allocations();
  for (int round = 0; round < 3; ++round) {
    for (int c : colours) {
      setcolor(c);
      // Round 0 fills solid, rounds 1 and 2 with a pattern, so both kinds of fill are measured.
      // The fill colours 5, 2 and 16 differ from the drawing colour of their round.
      setfillstyle(round == 0 ? SOLID_FILL : XHATCH_FILL, c + 1);
      line(0, 0, 40, 20);
      rectangle(2, 2, 30, 20);
      drawpoly(4, points);
      bar(5, 5, 25, 25);
      arc(20, 15, 10, 200, 9);
      ellipse(20, 15, 0, 360, 12, 6);
      fillellipse(20, 15, 12, 6);
      putpixel(3, 3, c);
      cleardevice();
    }
  }
  EXPECT_EQ(support::allocations() - before, 0);
}

}  // namespace
