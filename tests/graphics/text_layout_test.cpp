// Text layout through graphics.h on the headless backend: the nine justifications in
// both directions place the box that textwidth and textheight measure about the
// reference point, setusercharsize scales USER_CHAR_SIZE, gettextsettings reads the
// settings back, outtext draws at the current position and moves it, and the safe
// answers to arguments outside their ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "graphics.h"
#include "inspect.h"
#include "internal.h"
#include "platform/fonts.h"
#include "platform/platform.h"

namespace inspect = bgi::inspect;

namespace {

constexpr std::uint32_t red = 0xFF0000;

// Opens a 400 by 300 window on a 640 by 480 headless screen; each test runs in its own
// process, so each gets a fresh library.
class Layout : public ::testing::Test {
 protected:
  static constexpr int width = 400, height = 300;

  void SetUp() override {
    setenv("BGI_BACKEND", "headless", 1);
    setenv("BGI_SCREEN", "640x480", 1);
    unsetenv("BGI_SCRIPT");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", width, height);
    ASSERT_NE(inspect::window().pagedc, nullptr);
  }

  static std::uint32_t pixel(int x, int y) {
    const plat::Bitmap* page = inspect::window().pagebitmap;
    return page->pixels[static_cast<std::size_t>(y) * page->width + x];
  }

  // The page in red.
  static void paint() {
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, width, height);
  }

  // The bounding box of the page's pixels that are no longer red.
  static plat::Rect changed() {
    plat::Rect r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixel(x, y) != red) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }

  static std::vector<std::uint32_t> page() {
    const plat::Pixels& pixels = inspect::window().pagebitmap->pixels;
    return {pixels.begin(), pixels.end()};
  }

  static const plat::FontRequest& request() { return inspect::text().currentfont->request; }
};

// ---- justification ---------------------------------------------------------------------

// Where the box's edge lies before the reference point, in the box's own size s on the
// screen: none, s / 2, s - s / 2 (the halves of a string that reads upward), or s.
enum Before { none, half, upper, all };
int before(Before b, int s) {
  return b == none ? 0 : b == half ? s / 2 : b == upper ? s - s / 2 : s;
}

struct JustifyCase {
  int direction, horiz, vert;
  Before left, top;
};

// Horizontal text: a box textwidth wide and textheight tall, left, centre or right of
// x and below, about or above y. Vertical text (reading upward, the characters' tops to
// the left): a box textheight wide and textwidth tall; LEFT_TEXT puts the characters'
// bottoms at x (the box left of x), RIGHT_TEXT their tops; BOTTOM_TEXT the string's
// start at y (the box above y), TOP_TEXT its end.
const JustifyCase justify_cases[] = {
    {HORIZ_DIR, LEFT_TEXT, BOTTOM_TEXT, none, all},
    {HORIZ_DIR, LEFT_TEXT, CENTER_TEXT, none, half},
    {HORIZ_DIR, LEFT_TEXT, TOP_TEXT, none, none},
    {HORIZ_DIR, CENTER_TEXT, BOTTOM_TEXT, half, all},
    {HORIZ_DIR, CENTER_TEXT, CENTER_TEXT, half, half},
    {HORIZ_DIR, CENTER_TEXT, TOP_TEXT, half, none},
    {HORIZ_DIR, RIGHT_TEXT, BOTTOM_TEXT, all, all},
    {HORIZ_DIR, RIGHT_TEXT, CENTER_TEXT, all, half},
    {HORIZ_DIR, RIGHT_TEXT, TOP_TEXT, all, none},
    {VERT_DIR, LEFT_TEXT, BOTTOM_TEXT, all, all},
    {VERT_DIR, LEFT_TEXT, CENTER_TEXT, all, upper},
    {VERT_DIR, LEFT_TEXT, TOP_TEXT, all, none},
    {VERT_DIR, CENTER_TEXT, BOTTOM_TEXT, half, all},
    {VERT_DIR, CENTER_TEXT, CENTER_TEXT, half, upper},
    {VERT_DIR, CENTER_TEXT, TOP_TEXT, half, none},
    {VERT_DIR, RIGHT_TEXT, BOTTOM_TEXT, none, all},
    {VERT_DIR, RIGHT_TEXT, CENTER_TEXT, none, upper},
    {VERT_DIR, RIGHT_TEXT, TOP_TEXT, none, none},
    // Turned further, centred text keeps its box's middle at the point: upside down
    // (reading leftward) and reading downward.
    {2, CENTER_TEXT, CENTER_TEXT, upper, upper},
    {3, CENTER_TEXT, CENTER_TEXT, upper, half},
};

TEST_F(Layout, EachJustificationPlacesTheMeasuredBoxAboutTheReferencePoint) {
  // Spaces at both ends: no glyph reaches out of the box, so what changes is the box.
  const char* text = " Tilt ";
  const int x = 200, y = 150;
  // Sizes whose boxes have odd and even sides, so that the halves are told apart.
  bool odd = false, even = false;
  for (const int size : {2, 4, 5}) {
    for (const JustifyCase& c : justify_cases) {
      SCOPED_TRACE("size " + std::to_string(size) + " direction " + std::to_string(c.direction) +
                   " justify " + std::to_string(c.horiz) + ", " + std::to_string(c.vert));
      paint();
      settextstyle(TRIPLEX_FONT, c.direction, size);
      settextjustify(c.horiz, c.vert);
      const int w = textwidth(text), h = textheight(text);
      ASSERT_GT(w, 0);
      ASSERT_GT(h, 0);
      outtextxy(x, y, text);
      const bool upright = c.direction % 2 == 0;
      const int across = upright ? w : h, down = upright ? h : w;
      const plat::Rect box = changed();
      EXPECT_EQ(box.left, x - before(c.left, across));
      EXPECT_EQ(box.top, y - before(c.top, down));
      EXPECT_EQ(box.right - box.left, across);
      EXPECT_EQ(box.bottom - box.top, down);
      (h % 2 ? odd : even) = true;
    }
  }
  EXPECT_TRUE(odd && even);
}

TEST_F(Layout, TheDefaultJustificationDrawsAsWithoutSettextjustify) {
  for (const int dir : {int{HORIZ_DIR}, int{VERT_DIR}}) {
    SCOPED_TRACE(dir);
    paint();
    settextstyle(GOTHIC_FONT, dir, 3);
    outtextxy(120, 140, "Level: 1");
    const std::vector<std::uint32_t> unset = page();
    paint();
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(120, 140, "Level: 1");
    settextjustify(LEFT_TEXT, TOP_TEXT);
    paint();
    outtextxy(120, 140, "Level: 1");
    EXPECT_TRUE(page() == unset);
    EXPECT_EQ(inspect::window().pagedc->text_align,
              dir == HORIZ_DIR ? plat::ta_left | plat::ta_top : plat::ta_right | plat::ta_bottom);
  }
}

TEST_F(Layout, SettextjustifyStoresValidSettingsAndRealignsTheNextText) {
  outtextxy(0, 0, "a");
  ASSERT_EQ(inspect::text().textalignstate, 2);
  settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
  EXPECT_EQ(inspect::text().horiz, RIGHT_TEXT);
  EXPECT_EQ(inspect::text().vert, BOTTOM_TEXT);
  EXPECT_EQ(inspect::text().textalignstate, 0);
  outtextxy(100, 100, "a");
  EXPECT_EQ(inspect::window().windowdc->text_align, plat::ta_right | plat::ta_bottom);
  EXPECT_EQ(inspect::window().pagedc->text_align, plat::ta_right | plat::ta_bottom);
  EXPECT_EQ(graphresult(), grOk);

  // Values outside 0 to 2 change nothing and leave grError for graphresult.
  for (const auto& [h, v] : {std::pair{-1, 0}, std::pair{0, 3}, std::pair{INT_MAX, INT_MIN}}) {
    graphresult();
    settextjustify(h, v);
    EXPECT_EQ(inspect::text().horiz, RIGHT_TEXT);
    EXPECT_EQ(inspect::text().vert, BOTTOM_TEXT);
    EXPECT_EQ(inspect::text().textalignstate, 2);
    EXPECT_EQ(graphresult(), grError);
  }
}

// ---- settings ------------------------------------------------------------------------

TEST_F(Layout, GettextsettingsReadsBackWhatWasSet) {
  textsettingstype t{-1, -1, -1, -1, -1};
  gettextsettings(&t);
  EXPECT_EQ(t.font, DEFAULT_FONT);
  EXPECT_EQ(t.direction, HORIZ_DIR);
  EXPECT_EQ(t.charsize, 1);
  EXPECT_EQ(t.horiz, LEFT_TEXT);
  EXPECT_EQ(t.vert, TOP_TEXT);

  settextstyle(SANS_SERIF_FONT, VERT_DIR, 25);
  settextjustify(CENTER_TEXT, BOTTOM_TEXT);
  gettextsettings(&t);
  EXPECT_EQ(t.font, SANS_SERIF_FONT);
  EXPECT_EQ(t.direction, VERT_DIR);
  EXPECT_EQ(t.charsize, 10);  // as settextstyle stored it
  EXPECT_EQ(t.horiz, CENTER_TEXT);
  EXPECT_EQ(t.vert, BOTTOM_TEXT);

  graphdefaults();
  gettextsettings(&t);
  EXPECT_EQ(t.horiz, LEFT_TEXT);
  EXPECT_EQ(t.vert, TOP_TEXT);

  graphresult();
  gettextsettings(nullptr);
  EXPECT_EQ(graphresult(), grError);
}

// ---- the user character size -----------------------------------------------------------

struct UserSizeCase {
  const char* name;
  int font, multx, divx, multy, divy;
  int width, height;  // what the font is asked for
};

const UserSizeCase user_size_cases[] = {
    // Fonts 1 to 10 scale their size 4 entry (Times New Roman 22 by 31), font 0 its size 1.
    {"one to one", TRIPLEX_FONT, 1, 1, 1, 1, 22, 31},
    {"twice as wide, half as tall", TRIPLEX_FONT, 2, 1, 1, 2, 44, 15},
    {"thirds truncated", TRIPLEX_FONT, 2, 3, 4, 3, 14, 41},
    {"the default font from its 8 by 8", DEFAULT_FONT, 3, 1, 5, 2, 24, 20},
    {"a size that comes to 0 is 1", GOTHIC_FONT, 1, 100, 1, 1000, 1, 1},
};

TEST_F(Layout, SetusercharsizeScalesTheUserCharacterSize) {
  for (const UserSizeCase& c : user_size_cases) {
    SCOPED_TRACE(c.name);
    settextstyle(c.font, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(c.multx, c.divx, c.multy, c.divy);
    outtextxy(10, 10, "Ag");
    EXPECT_EQ(request().width, c.width);
    EXPECT_EQ(request().height, -c.height);
  }
  // Only USER_CHAR_SIZE is scaled.
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(10, 10, "Ag");
  EXPECT_EQ(request().width, 14);
  EXPECT_EQ(request().height, -20);
}

TEST_F(Layout, TheUserSizeScalesTheMeasures) {
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(1, 1, 1, 1);
  const int w = textwidth("Graphics"), h = textheight("Graphics");
  setusercharsize(3, 1, 3, 1);
  EXPECT_NEAR(textwidth("Graphics"), 3 * w, 0.06 * 3 * w);
  EXPECT_NEAR(textheight("Graphics"), 3 * h, 0.06 * 3 * h);
}

TEST_F(Layout, FactorsBelowOneAreRefusedAndLeaveTheSizeAsItWas) {
  setusercharsize(2, 1, 3, 1);
  for (const auto& f : {std::vector{0, 1, 1, 1}, std::vector{1, 0, 1, 1}, std::vector{1, 1, -2, 1},
                        std::vector{1, 1, 1, INT_MIN}}) {
    graphresult();
    setusercharsize(f[0], f[1], f[2], f[3]);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(inspect::text().multx, 2);
    EXPECT_EQ(inspect::text().divx, 1);
    EXPECT_EQ(inspect::text().multy, 3);
    EXPECT_EQ(inspect::text().divy, 1);
  }
}

// ---- measures ------------------------------------------------------------------------

TEST_F(Layout, TextwidthAndTextheightMeasureAlongAndAcrossTheString) {
  settextstyle(EUROPEAN_FONT, HORIZ_DIR, 2);
  const int w = textwidth("Score: 10"), h = textheight("Score: 10");
  // The font is the one outtextxy uses: advances along the string, its cell across.
  const plat::Font* f = inspect::text().currentfont;
  int advance = 0;
  for (const char* p = "Score: 10"; *p != '\0'; ++p)
    advance += inspect::text().currentfont->glyph(static_cast<unsigned char>(*p)).advance;
  EXPECT_EQ(w, advance);
  EXPECT_EQ(h, f->ascent() + f->descent());
  EXPECT_EQ(textwidth(""), 0);
  EXPECT_EQ(textheight(""), h);
  EXPECT_EQ(textwidth(nullptr), 0);
  EXPECT_EQ(textheight(nullptr), 0);
  EXPECT_EQ(textwidth("Score: 10Score: 10"), 2 * w);
  // Vertical text measures the same along and across its string.
  settextstyle(EUROPEAN_FONT, VERT_DIR, 2);
  EXPECT_EQ(textwidth("Score: 10"), w);
  EXPECT_EQ(textheight("Score: 10"), h);
  // Measuring what has been measured before allocates nothing.
  const long allocations = support::allocations();
  textwidth("Score: 10");
  textheight("Score: 10");
  EXPECT_EQ(support::allocations(), allocations);
}

TEST(LayoutWithoutWindow, MeasuresNothingBeforeTheWindowOpens) {
  EXPECT_EQ(textwidth("abc"), 0);
  EXPECT_EQ(textheight("abc"), 0);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  outtext("abc");
  EXPECT_EQ(getx(), 0);
}

// ---- outtext -------------------------------------------------------------------------

struct OuttextCase {
  int direction, horiz, vert;
  bool moves;
};
// The current position moves past the text only for horizontal, left-justified text.
const OuttextCase outtext_cases[] = {
    {HORIZ_DIR, LEFT_TEXT, TOP_TEXT, true},      {HORIZ_DIR, LEFT_TEXT, BOTTOM_TEXT, true},
    {HORIZ_DIR, LEFT_TEXT, CENTER_TEXT, true},   {HORIZ_DIR, CENTER_TEXT, TOP_TEXT, false},
    {HORIZ_DIR, RIGHT_TEXT, TOP_TEXT, false},    {VERT_DIR, LEFT_TEXT, TOP_TEXT, false},
    {VERT_DIR, CENTER_TEXT, CENTER_TEXT, false}, {VERT_DIR, RIGHT_TEXT, BOTTOM_TEXT, false},
};

TEST_F(Layout, OuttextDrawsAtTheCurrentPositionAndMovesPastLeftJustifiedText) {
  for (const OuttextCase& c : outtext_cases) {
    SCOPED_TRACE("direction " + std::to_string(c.direction) + " justify " +
                 std::to_string(c.horiz) + ", " + std::to_string(c.vert));
    settextstyle(SANS_SERIF_FONT, c.direction, 2);
    settextjustify(c.horiz, c.vert);
    paint();
    outtextxy(150, 120, "Move");
    const std::vector<std::uint32_t> expected = page();
    paint();
    moveto(150, 120);
    outtext("Move");
    EXPECT_TRUE(page() == expected);
    EXPECT_EQ(getx(), c.moves ? 150 + textwidth("Move") : 150);
    EXPECT_EQ(gety(), 120);
  }
}

TEST_F(Layout, OuttextRunsOnWhereTheLastEnded) {
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  moveto(20, 30);
  outtext("Score: ");
  outtext("10");
  EXPECT_EQ(getx(), 20 + textwidth("Score: 10"));
}

TEST_F(Layout, OuttextAtTheFarEdgeStopsTheCurrentPositionThere) {
  moveto(INT_MAX - 3, 0);
  outtext("far away");
  EXPECT_EQ(getx(), INT_MAX);
  moveto(5, 0);
  outtext(nullptr);
  outtext("");
  EXPECT_EQ(getx(), 5);
}

}  // namespace
