// Lines and their state through graphics.h on the headless backend: the current
// position, circle, the line styles and thicknesses of line, rectangle and drawpoly,
// the XOR write mode, and the viewport's origin and clip for every figure and text, in
// the page and the window alike; their settings, defaults and errors; the pens they
// make; and no allocation while drawing.
#include <gtest/gtest.h>

#include <cstdlib>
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

char symbol_of(std::uint32_t rgb) {
  switch (rgb) {
    case 0x000000:
      return '.';
    case 0xFFFFFF:
      return 'W';
    case 0xFF0000:
      return 'R';  // colour 4
    case 0x0000FF:
      return 'B';  // colour 1
    case 0x00FFFF:
      return 'C';  // white exclusive-ored with red
  }
  return '?';
}

// A 48 by 32 window on a 320 by 240 headless screen, in a process of its own.
class LinesTest : public ::testing::Test {
 protected:
  static constexpr int width = 48, height = 32;

  void SetUp() override { page_maps::open_window(width, height); }

  // The page at (x, y), w by h, after checking that the window shows the same.
  static Lines shown(int x, int y, int w, int h) {
    Lines page = page_map(x, y, w, h);
    EXPECT_EQ(window_map(x, y, w, h), page) << "the window differs from the page";
    return page;
  }
  static Lines all() { return shown(0, 0, width, height); }

  static Lines page_map(int x0, int y0, int w, int h) {
    return support::page_map(x0, y0, w, h, symbol_of);
  }
  static Lines window_map(int x0, int y0, int w, int h) {
    return support::window_map(x0, y0, w, h, symbol_of);
  }

  static void whitebackground() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, width, height);
  }
};

// ---- the current position ------------------------------------------------------------

TEST_F(LinesTest, TheCurrentPositionMovesWithItsOperations) {
  struct Step {
    const char* name;
    void (*run)();
    int x, y;
  };
  const Step steps[] = {
      {"initgraph starts at (0, 0)", [] {}, 0, 0},
      {"moveto", [] { moveto(5, 7); }, 5, 7},
      {"moverel", [] { moverel(-2, 3); }, 3, 10},
      {"lineto ends at its point", [] { lineto(20, 4); }, 20, 4},
      {"linerel", [] { linerel(1, -1); }, 21, 3},
      {"line leaves it", [] { line(1, 1, 9, 9); }, 21, 3},
      {"setviewport goes to its corner", [] { setviewport(4, 4, 30, 20, 1); }, 0, 0},
      {"it is relative to the viewport", [] { moveto(3, 2); }, 3, 2},
      {"clearviewport", [] { clearviewport(); }, 0, 0},
      {"cleardevice",
       [] {
         moveto(6, 6);
         cleardevice();
       },
       0, 0},
      {"graphdefaults",
       [] {
         moveto(6, 6);
         graphdefaults();
       },
       0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.run();
    EXPECT_EQ(getx(), s.x);
    EXPECT_EQ(gety(), s.y);
  }
}

TEST_F(LinesTest, LinetoAndLinerelDrawFromTheCurrentPositionWithoutTheirLastPoint) {
  moveto(1, 1);
  lineto(7, 1);
  linerel(0, 3);
  moverel(-2, 0);
  linerel(-3, 0);
  EXPECT_EQ(shown(0, 0, 9, 6),
            (Lines{".........", ".WWWWWWW.", ".......W.", ".......W.", "...WWW...", "........."}));
}

// ---- circle ----------------------------------------------------------------------------

TEST_F(LinesTest, CircleIsTheWholeOutlineInItsBox) {
  circle(5, 5, 4);
  EXPECT_EQ(shown(0, 0, 11, 11), (Lines{"...........", "...WWWW....", "..W....W...", ".W......W..",
                                        ".W......W..", ".W......W..", ".W......W..", "..W....W...",
                                        "...WWWW....", "...........", "..........."}));
  // The same pixels as the whole arc; any thickness, and no line style.
  const Lines thin = shown(0, 0, 11, 11);
  cleardevice();
  arc(5, 5, 0, 360, 4);
  EXPECT_EQ(shown(0, 0, 11, 11), thin);
  cleardevice();
  setlinestyle(SOLID_LINE, 0, 3);
  circle(20, 15, 8);
  const Lines thick = shown(8, 3, 25, 25);
  cleardevice();
  setlinestyle(DASHED_LINE, 0, 3);
  circle(20, 15, 8);
  EXPECT_EQ(shown(8, 3, 25, 25), thick);
  EXPECT_NE(thick, thin);
}

// ---- line styles -----------------------------------------------------------------------

struct StyleCase {
  int style;
  unsigned pattern;
  int thickness;
  std::string row;  // rows 1 to 3 for thickness 3, row 2 for 1, of line(1, 2, 21, 2)
};

const StyleCase style_cases[] = {
    {SOLID_LINE, 0, 1, ".WWWWWWWWWWWWWWWWWWWW..."},
    {SOLID_LINE, 0, 3, "WWWWWWWWWWWWWWWWWWWWWWW."},
    {DOTTED_LINE, 0, 1, ".WW..WW..WW..WW..WW....."},
    {DOTTED_LINE, 0, 3, "WWW..WW..WW..WW..WW....."},
    {CENTER_LINE, 0, 1, ".WWWWWW...WWWW...WWWW..."},
    {CENTER_LINE, 0, 3, "WWWWWWW...WWWW...WWWWWW."},
    {DASHED_LINE, 0, 1, ".WWWWW...WWWWW...WWWW..."},
    {DASHED_LINE, 0, 3, "WWWWWW...WWWWW...WWWWWW."},
    {USERBIT_LINE, 0x8421, 1, ".W....W....W....WW......"},
    {USERBIT_LINE, 0x8421, 3, "WW....W....W....WW......"},
    {USERBIT_LINE, 0x18421, 1, ".W....W....W....WW......"},  // only 16 bits count
    {DOTTED_LINE, 0x8421, 1, ".WW..WW..WW..WW..WW....."},    // the pattern only for USERBIT
};

TEST_F(LinesTest, EachStyleRunsItsPatternAlongTheLineAtAnyThickness) {
  for (const StyleCase& c : style_cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + " thickness " + std::to_string(c.thickness));
    cleardevice();
    setlinestyle(c.style, c.pattern, c.thickness);
    line(1, 2, 21, 2);
    const std::string none(24, '.');
    const Lines expected = c.thickness == 1 ? Lines{none, none, c.row, none, none}
                                            : Lines{none, c.row, c.row, c.row, none};
    EXPECT_EQ(shown(0, 0, 24, 5), expected);
  }
}

TEST_F(LinesTest, ThePatternRunsOnAroundARectangleAndAPolyline) {
  setlinestyle(DOTTED_LINE, 0, 1);
  rectangle(1, 1, 9, 6);
  const Lines around = {"...........", ".WW..WW..W.", ".W.......W.", ".W.........",
                        "...........", ".........W.", ".WW..WW..W.", "..........."};
  EXPECT_EQ(shown(0, 0, 11, 8), around);
  // A drawpoly of more points than fit one platform call keeps the pattern going too.
  cleardevice();
  const int points[] = {1, 1, 3, 1, 5, 1, 7, 1, 9, 1, 9, 3, 9,
                        5, 9, 6, 7, 6, 5, 6, 3, 6, 1, 6, 1, 1};
  drawpoly(13, points);
  EXPECT_EQ(shown(0, 0, 11, 8), around);
}

TEST_F(LinesTest, ThicknessIsAnyWidthAcross) {
  for (int t : {2, 5, 8}) {
    SCOPED_TRACE(t);
    cleardevice();
    setlinestyle(SOLID_LINE, 0, t);
    line(4, 10, 30, 10);
    const Lines column = shown(15, 0, 1, 20);
    int across = 0;
    for (const std::string& row : column) across += row == "W";
    EXPECT_EQ(across, t);
  }
}

TEST_F(LinesTest, SetlinestyleRefusesWhatItCannotDrawAndGetlinesettingsGivesItBack) {
  linesettingstype s{};
  getlinesettings(&s);
  EXPECT_EQ(s.linestyle, SOLID_LINE);
  EXPECT_EQ(s.upattern, 0xFFFFu);
  EXPECT_EQ(s.thickness, NORM_WIDTH);
  setlinestyle(USERBIT_LINE, 0x12345, 7);
  getlinesettings(&s);
  EXPECT_EQ(s.linestyle, USERBIT_LINE);
  EXPECT_EQ(s.upattern, 0x2345u);
  EXPECT_EQ(s.thickness, 7);
  EXPECT_EQ(graphresult(), grOk);
  const int bad[][2] = {{5, 1}, {-1, 1}, {DASHED_LINE, 0}, {DASHED_LINE, -3}};
  for (const auto& b : bad) {
    SCOPED_TRACE(std::to_string(b[0]) + ", " + std::to_string(b[1]));
    graphresult();
    setlinestyle(b[0], 0xFF, b[1]);
    EXPECT_EQ(graphresult(), grError);
    getlinesettings(&s);
    EXPECT_EQ(s.linestyle, USERBIT_LINE);
    EXPECT_EQ(s.upattern, 0x2345u);
    EXPECT_EQ(s.thickness, 7);
  }
  getlinesettings(nullptr);  // nothing to fill
  graphdefaults();
  getlinesettings(&s);
  EXPECT_EQ(s.linestyle, SOLID_LINE);
  EXPECT_EQ(s.upattern, 0xFFFFu);
  EXPECT_EQ(s.thickness, NORM_WIDTH);
}

TEST_F(LinesTest, EachPatternHasAPenOfItsOwnInThePenCache) {
  const long created = plat::counters().created_of(plat::ObjectKind::pen);
  const unsigned patterns[] = {0xF0F0, 0x0F0F, 0xF0F0};
  for (unsigned p : patterns) {
    setlinestyle(USERBIT_LINE, p, 1);
    line(0, 0, 8, 0);
  }
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::pen) - created, 2);
  EXPECT_EQ(inspect::drawing().currentpen->pattern, 0xF0F0);
  EXPECT_EQ(inspect::drawing().currentpen->style, plat::Pen::Style::user);
  // Curves take the solid pen of the same thickness.
  arc(10, 10, 0, 90, 4);
  EXPECT_EQ(inspect::drawing().currentpen->style, plat::Pen::Style::solid);
  EXPECT_EQ(plat::counters().created_of(plat::ObjectKind::pen) - created, 3);
}

// ---- the write mode ----------------------------------------------------------------------

// Drawn once over black, a figure shows what copy mode shows when none of its pixels
// is drawn twice: always for one line or polyline that does not cross itself (a wide
// one changes each pixel once), for a chain of lines only when they are thin.
struct XorCase {
  const char* name;
  void (*draw)();
  int copylike;  // the largest thickness at which once over black is as copy mode
};

const XorCase xor_cases[] = {
    {"line", [] { line(2, 3, 40, 20); }, 4},
    {"rectangle", [] { rectangle(3, 3, 30, 25); }, 4},
    {"drawpoly of more than eight points",
     [] {
       const int p[] = {2, 2, 40, 5, 44, 30, 10, 28, 4, 12, 8, 9, 12, 8, 20, 12, 30, 20, 12, 24};
       drawpoly(10, p);
     },
     4},
    {"drawpoly crossing itself",
     [] {
       const int p[] = {2, 2, 40, 5, 10, 28, 44, 30, 2, 2, 20, 1, 5, 15, 30, 14, 3, 3, 40, 25};
       drawpoly(10, p);
     },
     0},
    {"lineto and linerel",
     [] {
       moveto(4, 4);
       lineto(30, 8);
       linerel(-10, 15);
       linerel(-6, -12);
     },
     1},
};

TEST_F(LinesTest, XorLinesDrawnTwiceRestoreThePicture) {
  for (const XorCase& c : xor_cases) {
    for (int style : {SOLID_LINE, DASHED_LINE}) {
      for (int thickness : {1, 3, 4}) {
        SCOPED_TRACE(std::string(c.name) + " style " + std::to_string(style) + " thickness " +
                     std::to_string(thickness));
        graphdefaults();
        cleardevice();
        setfillstyle(XHATCH_FILL, RED);
        bar(0, 0, 30, 32);
        const Lines before = all();
        setcolor(WHITE);
        setlinestyle(style, 0, thickness);
        setwritemode(XOR_PUT);
        c.draw();
        const Lines once = all();
        EXPECT_NE(once, before);
        c.draw();
        EXPECT_EQ(all(), before);
        if (thickness > c.copylike) continue;
        cleardevice();
        c.draw();
        const Lines xored = all();
        cleardevice();
        setwritemode(COPY_PUT);
        c.draw();
        EXPECT_EQ(all(), xored);
      }
    }
  }
}

TEST_F(LinesTest, XorWorksOnTheTwentyFourBitColour) {
  whitebackground();
  setwritemode(XOR_PUT);
  setcolor(RED);
  line(0, 1, 6, 1);
  EXPECT_EQ(shown(0, 0, 7, 3), (Lines{"WWWWWWW", "CCCCCCW", "WWWWWWW"}));
  // Circles, arcs, bars, pixels and text keep copying; a mode that is no write mode
  // leaves XOR in place.
  setwritemode(7);
  circle(20, 15, 5);
  arc(20, 15, 0, 360, 5);
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 4, 3, 6);
  bar(0, 4, 3, 6);
  putpixel(5, 5, RED);
  putpixel(5, 5, RED);
  EXPECT_EQ(shown(0, 4, 6, 2), (Lines{"BBBWWW", "BBBWWR"}));
  EXPECT_EQ(shown(24, 15, 1, 1), Lines{"R"});
  line(0, 1, 6, 1);
  EXPECT_EQ(shown(0, 1, 7, 1), Lines{"WWWWWWW"});
  graphdefaults();
  setcolor(RED);
  line(0, 1, 6, 1);
  line(0, 1, 6, 1);
  EXPECT_EQ(shown(0, 1, 7, 1), Lines{"RRRRRRW"});
}

// ---- the viewport ----------------------------------------------------------------------

// What getviewsettings gives, as "left top right bottom clip c".
std::string viewsettings() {
  viewporttype v{};
  getviewsettings(&v);
  return std::to_string(v.left) + " " + std::to_string(v.top) + " " + std::to_string(v.right) +
         " " + std::to_string(v.bottom) + " clip " + std::to_string(v.clip);
}

// Each draws with its coordinates moved by (x, y), crossing the viewport's edges.
struct PlacedCase {
  const char* name;
  void (*draw)(int x, int y);
};

const PlacedCase placed_cases[] = {
    {"line", [](int x, int y) { line(x - 4, y + 2, x + 25, y + 9); }},
    {"rectangle", [](int x, int y) { rectangle(x - 2, y + 3, x + 12, y + 18); }},
    {"drawpoly",
     [](int x, int y) {
       const int p[] = {x + 2, y - 3, x + 24, y + 6, x + 4, y + 16};
       drawpoly(3, p);
     }},
    {"lineto",
     [](int x, int y) {
       moveto(x + 1, y + 1);
       lineto(x + 30, y + 12);
     }},
    {"bar", [](int x, int y) { bar(x - 3, y - 2, x + 8, y + 6); }},
    {"arc", [](int x, int y) { arc(x + 3, y + 4, 30, 300, 7); }},
    {"ellipse", [](int x, int y) { ellipse(x + 18, y + 10, 0, 360, 6, 5); }},
    {"fillellipse", [](int x, int y) { fillellipse(x + 2, y + 12, 7, 4); }},
    {"circle", [](int x, int y) { circle(x + 15, y + 2, 6); }},
    {"putpixel",
     [](int x, int y) {
       for (int i = -2; i < 24; ++i) putpixel(x + i, y + i / 2, WHITE);
     }},
    {"outtextxy", [](int x, int y) { outtextxy(x - 5, y + 1, "Wq"); }},
    {"pieslice", [](int x, int y) { pieslice(x + 4, y + 6, 20, 250, 9); }},
    {"sector", [](int x, int y) { sector(x + 14, y + 3, 120, 420, 10, 6); }},
    {"fillpoly",
     [](int x, int y) {
       const int p[] = {x - 3, y + 1, x + 25, y + 4, x + 2, y + 17, x + 12, y - 2};
       fillpoly(4, p);
     }},
    {"bar3d", [](int x, int y) { bar3d(x - 2, y + 4, x + 10, y + 15, 4, 1); }},
    {"floodfill",
     [](int x, int y) {
       rectangle(x + 2, y + 2, x + 25, y + 10);
       floodfill(x + 5, y + 5, WHITE);
     }},
    {"putimage",
     [](int x, int y) {
       // A picture made at the window's corner, put across the viewport's edges.
       static unsigned char buffer[8 + 4 * 9 * 5];
       viewporttype v;
       getviewsettings(&v);
       setviewport(0, 0, getmaxx(), getmaxy(), 0);
       bar(0, 0, 9, 5);
       getimage(0, 0, 8, 4, buffer);
       setfillstyle(SOLID_FILL, BLACK);
       bar(0, 0, 9, 5);
       if (v.left != 0 || v.top != 0) setviewport(v.left, v.top, v.right, v.bottom, v.clip);
       putimage(x - 3, y + 2, buffer, COPY_PUT);
       putimage(x + 16, y + 10, buffer, XOR_PUT);
     }},
    {"dashed and XOR lines",
     [](int x, int y) {
       setlinestyle(DASHED_LINE, 0, 3);
       setwritemode(XOR_PUT);
       rectangle(x - 1, y + 2, x + 16, y + 11);
     }},
};

TEST_F(LinesTest, TheViewportMovesAndClipsEveryFigureAndText) {
  // The viewport: columns 10..29, rows 8..21.
  for (const PlacedCase& c : placed_cases) {
    SCOPED_TRACE(c.name);
    auto start = [] {
      graphdefaults();
      cleardevice();
      setcolor(WHITE);
      setfillstyle(SOLID_FILL, RED);
    };
    start();
    c.draw(10, 8);
    const Lines moved = all();
    EXPECT_NE(moved, Lines(height, std::string(width, '.')));

    start();
    setviewport(10, 8, 29, 21, 0);
    c.draw(0, 0);
    EXPECT_EQ(all(), moved) << "unclipped: only moved";

    start();
    setviewport(10, 8, 29, 21, 1);
    c.draw(0, 0);
    Lines clipped = moved;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (x < 10 || x > 29 || y < 8 || y > 21) clipped[y][x] = '.';
    EXPECT_EQ(all(), clipped) << "clipped to the viewport";
  }
}

TEST_F(LinesTest, SetviewportRefusesARectangleOutsideTheWindow) {
  setviewport(2, 3, 20, 15, 1);
  struct Bad {
    int left, top, right, bottom;
  };
  const Bad bad[] = {{-1, 0, 10, 10}, {0, -1, 10, 10},   {11, 0, 10, 10},
                     {0, 11, 10, 10}, {0, 0, width, 10}, {0, 0, 10, height}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(std::to_string(b.left) + " " + std::to_string(b.top) + " " +
                 std::to_string(b.right) + " " + std::to_string(b.bottom));
    graphresult();
    moveto(4, 4);
    setviewport(b.left, b.top, b.right, b.bottom, 1);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(viewsettings(), "2 3 20 15 clip 1");
    EXPECT_EQ(getx(), 4);
  }
  // The whole window is a viewport too, and one pixel.
  graphresult();
  setviewport(0, 0, width - 1, height - 1, 0);
  setviewport(5, 5, 5, 5, 1);
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(LinesTest, GetviewsettingsAndGraphdefaults) {
  EXPECT_EQ(viewsettings(), "0 0 47 31 clip 1");  // the whole window
  setviewport(4, 5, 20, 21, 0);
  EXPECT_EQ(viewsettings(), "4 5 20 21 clip 0");
  getviewsettings(nullptr);
  graphdefaults();
  EXPECT_EQ(viewsettings(), "0 0 47 31 clip 1");
  EXPECT_FALSE(inspect::drawing().viewport.set);
  // The figures are back in window coordinates, unclipped.
  putpixel(1, 1, WHITE);
  EXPECT_EQ(shown(0, 0, 3, 3), (Lines{"...", ".W.", "..."}));
}

TEST_F(LinesTest, ClearviewportFillsOnlyTheViewportWithTheBackground) {
  for (int clip : {1, 0}) {
    SCOPED_TRACE(clip);
    graphdefaults();
    whitebackground();
    setviewport(2, 1, 7, 3, clip);
    moveto(3, 3);
    clearviewport();
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
    EXPECT_EQ(shown(0, 0, 10, 5),
              (Lines{"WWWWWWWWWW", "WW......WW", "WW......WW", "WW......WW", "WWWWWWWWWW"}));
  }
  // Without a viewport it clears the window like cleardevice.
  graphdefaults();
  whitebackground();
  clearviewport();
  EXPECT_EQ(all(), Lines(height, std::string(width, '.')));
}

TEST_F(LinesTest, CleardeviceAndRepaintsCoverTheWholeWindowWhateverTheViewport) {
  whitebackground();
  setviewport(10, 8, 29, 21, 1);
  cleardevice();
  EXPECT_EQ(all(), Lines(height, std::string(width, '.')));
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 4, 4);
  const Lines drawn = all();
  EXPECT_EQ(shown(10, 8, 5, 5), (Lines{"RRRR.", "RRRR.", "RRRR.", "RRRR.", "....."}));
  // The window is repainted from the page in place, and the viewport stays.
  plat::fill_rect(inspect::window().windowdc, {0, 0, 4, 4},
                  inspect::colour().backgroundbrush);  // the window spoilt
  EXPECT_NE(window_map(0, 0, width, height), drawn);
  plat::send_message(inspect::window().window, plat::msg::paint, 0, 0);
  EXPECT_EQ(all(), drawn);
  putpixel(0, 0, BLUE);
  EXPECT_EQ(shown(10, 8, 1, 1), Lines{"B"});
}

// ---- allocation ----------------------------------------------------------------------

TEST_F(LinesTest, StyledAndXorLinesOfFewPointsAllocateNothing) {
  const int points[] = {0, 0, 10, 10, 20, 0, 30, 10};
  auto draw = [&] {
    for (int thickness : {1, 3}) {
      setlinestyle(DASHED_LINE, 0, thickness);
      for (int mode : {COPY_PUT, XOR_PUT}) {
        setwritemode(mode);
        line(0, 0, 40, 20);
        rectangle(2, 2, 30, 20);
        drawpoly(4, points);
        moveto(3, 3);
        lineto(20, 9);
        linerel(4, 4);
        circle(20, 15, 8);
      }
    }
  };
  setviewport(3, 3, 40, 28, 1);
  draw();  // the pens are made and kept
  const long before = support::allocations();
  draw();
  EXPECT_EQ(support::allocations() - before, 0);
}

}  // namespace
