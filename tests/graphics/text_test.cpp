// The library's text through graphics.h on the headless backend: the font requests
// that settextstyle and outtextxy hand to the platform, the installed face of each of
// the eleven fonts, the FontCache's fonts and selections, the alignment rule, the text
// colour and the colour 0 box, vertical text, the size of what is drawn, and the safe
// answers to sizes and fonts outside the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <set>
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

using Lines = std::vector<std::string>;

constexpr std::uint32_t black = 0x000000, red = 0xFF0000, green = 0x00FF00, white = 0xFFFFFF;

int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
bool grey(std::uint32_t p) {
  return channel(p, 16) == channel(p, 8) && channel(p, 8) == channel(p, 0);
}

// Opens a 400 by 300 window on a 640 by 480 headless screen; each test runs in its own
// process, so each gets a fresh library and fresh counters.
class Text : public ::testing::Test {
 protected:
  static constexpr int width = 400, height = 300;

  void SetUp() override {
    setenv("BGI_BACKEND", "headless", 1);
    setenv("BGI_SCREEN", "640x480", 1);
    unsetenv("BGI_SCRIPT");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", width, height);
    ASSERT_NE(inspect::window().windowdc, nullptr);
    ASSERT_NE(inspect::window().pagedc, nullptr);
  }

  static std::uint32_t pixel(int x, int y) {
    const plat::Bitmap* page = inspect::window().pagebitmap;
    return page->pixels[static_cast<std::size_t>(y) * page->width + x];
  }

  // The whole page in colour c.
  static void paint(int c) {
    setfillstyle(SOLID_FILL, c);
    bar(0, 0, width, height);
  }

  static const plat::FontRequest& request() { return inspect::text().currentfont->request; }

  static long created() { return plat::counters().created_of(plat::ObjectKind::font); }
  static long deleted() { return plat::counters().deleted_of(plat::ObjectKind::font); }
  static long selected() { return plat::counters().selected_of(plat::ObjectKind::font); }
  static long aligned() { return plat::counters().text_align_sets; }

  // The keys on the FontCache's list, front first.
  static std::vector<int> listed_heights() {
    std::vector<int> heights;
    for (bgi::FontLink* l = inspect::text().fontcache.next; l != &inspect::text().fontcache;
         l = l->next)
      heights.push_back(static_cast<bgi::FontNode*>(l)->height);
    return heights;
  }

  // The advance width of a string in the current font.
  static int advance(const char* text) {
    int w = 0;
    for (const char* p = text; *p != '\0'; ++p)
      w += inspect::text().currentfont->glyph(static_cast<unsigned char>(*p)).advance;
    return w;
  }

  // The bounding box of the page's pixels that differ from `background`.
  static plat::Rect changed(std::uint32_t background) {
    plat::Rect r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixel(x, y) != background) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }

  // The page at (x0, y0), w by h: '.' colour 0, 'R' red, 'W' white, 'g' another grey
  // (antialiased ink over the colour 0 box), '?' anything else.
  static Lines page_map(int x0, int y0, int w, int h) {
    Lines map;
    for (int y = y0; y < y0 + h; ++y) {
      std::string row;
      for (int x = x0; x < x0 + w; ++x) {
        const std::uint32_t p = pixel(x, y);
        row += p == black ? '.' : p == red ? 'R' : p == white ? 'W' : grey(p) ? 'g' : '?';
      }
      map.push_back(row);
    }
    return map;
  }

  // The window surface, copied out through a memory context.
  static std::vector<std::uint32_t> window_pixels() {
    plat::Dc* dc = plat::create_compatible_dc(inspect::window().windowdc);
    plat::Bitmap* copy = plat::create_compatible_bitmap(dc, width, height);
    plat::Object* old = plat::select_object(dc, copy);
    plat::bit_blt(dc, 0, 0, width, height, inspect::window().windowdc, 0, 0);
    std::vector<std::uint32_t> pixels(copy->pixels.begin(), copy->pixels.end());
    plat::select_object(dc, old);
    plat::delete_dc(dc);
    plat::delete_object(copy);
    return pixels;
  }
};

// ---- the font requests -----------------------------------------------------------------

struct RequestCase {
  const char* name;
  std::function<void()> set;
  const char* face;
  int height, width, escapement, orientation, weight;
  unsigned pitch_and_family;
};

const RequestCase request_cases[] = {
    // The requests the two programs make.
    {"1, 0, 2", [] { settextstyle(1, 0, 2); }, "Times New Roman", -20, 14, 0, 0, 400, 0x12},
    {"9, 0, 2", [] { settextstyle(9, 0, 2); }, "Times New Roman", -21, 12, 0, 0, 400, 0x02},
    {"7, 0, 4", [] { settextstyle(7, 0, 4); }, "Script", -31, 22, 0, 0, 400, 0x42},
    {"7, 0, 1", [] { settextstyle(7, 0, 1); }, "Script", -18, 13, 0, 0, 400, 0x42},
    {"5, 0, 6", [] { settextstyle(5, 0, 6); }, "Script", -53, 31, 0, 0, 400, 0x42},
    {"1, 0, 5", [] { settextstyle(1, 0, 5); }, "Times New Roman", -41, 29, 0, 0, 400, 0x12},
    {"1, 0, 6", [] { settextstyle(1, 0, 6); }, "Times New Roman", -51, 36, 0, 0, 400, 0x12},
    {"1, 0, 1", [] { settextstyle(1, 0, 1); }, "Times New Roman", -18, 13, 0, 0, 400, 0x12},
    {"8, 0, 6", [] { settextstyle(8, 0, 6); }, "Courier New", -53, 31, 0, 0, 400, 0x02},
    {"3, 0, 3", [] { settextstyle(3, 0, 3); }, "MS Sans Serif", -24, 14, 0, 0, 400, 0x02},
    {"3, 0, 4", [] { settextstyle(3, 0, 4); }, "MS Sans Serif", -32, 19, 0, 0, 400, 0x02},
    {"6, 0, 1", [] { settextstyle(6, 0, 1); }, "Times New Roman", -19, 11, 0, 0, 400, 0x02},
    // Sizes above 10 are size 10.
    {"3, 0, 25", [] { settextstyle(3, 0, 25); }, "MS Sans Serif", -128, 76, 0, 0, 400, 0x02},
    // The defaults, and the bold faces.
    {"defaults", [] {}, "Console", -8, 8, 0, 0, 700, 0x01},
    {"10, 0, 1", [] { settextstyle(10, 0, 1); }, "Courier New Bold", -19, 11, 0, 0, 700, 0x02},
    // Directions: vertical reads upward; 2 turns the baseline half way with orientation 0.
    {"1, 1, 2", [] { settextstyle(1, 1, 2); }, "Times New Roman", -20, 14, 900, 900, 400, 0x12},
    {"1, 2, 2", [] { settextstyle(1, 2, 2); }, "Times New Roman", -20, 14, 1800, 0, 400, 0x12},
    {"1, 3, 2", [] { settextstyle(1, 3, 2); }, "Times New Roman", -20, 14, 2700, 900, 400, 0x12},
    // The safe answers where the tables end.
    {"USER_CHAR_SIZE with no factors set: the base size, font 0 at size 1",
     [] { settextstyle(0, 0, USER_CHAR_SIZE); }, "Console", -8, 8, 0, 0, 700, 0x01},
    {"USER_CHAR_SIZE with no factors set: the base size, fonts 1 to 10 at size 4",
     [] { settextstyle(1, 0, USER_CHAR_SIZE); }, "Times New Roman", -31, 22, 0, 0, 400, 0x12},
    {"USER_CHAR_SIZE with factors: truncated toward zero",
     [] {
       inspect::setuserfactors(3, 2, -5, 3);
       settextstyle(4, 0, USER_CHAR_SIZE);
     },
     "Arial", 53, 33, 0, 0, 400, 0x22},  // 22 * 3 / 2 = 33, 32 * -5 / 3 = -53
    {"USER_CHAR_SIZE with one divisor 0: that side keeps its base",
     [] {
       inspect::setuserfactors(2, 1, 7, 0);
       settextstyle(8, 0, USER_CHAR_SIZE);
     },
     "Courier New", -32, 38, 0, 0, 400, 0x02},
    {"USER_CHAR_SIZE with products beyond int: limited",
     [] {
       inspect::setuserfactors(INT_MAX, 1, INT_MIN, 1);
       settextstyle(1, 0, USER_CHAR_SIZE);
     },
     "Times New Roman", INT_MAX, INT_MAX, 0, 0, 400, 0x12},
    {"a negative size is size 1", [] { settextstyle(1, 0, -3); }, "Times New Roman", -18, 13, 0, 0,
     400, 0x12},
    {"font 11 draws as font 0", [] { settextstyle(11, 0, 2); }, "Console", -16, 16, 0, 0, 700,
     0x01},
    {"font -1 draws as font 0", [] { settextstyle(-1, 0, 3); }, "Console", -24, 24, 0, 0, 700,
     0x01},
    {"a direction whose escapement leaves int: reduced to one turn",
     [] { settextstyle(1, INT_MAX, 2); }, "Times New Roman", -20, 14, 2700, 900, 400, 0x12},
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class Requests : public Text, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(Requests, AreHandedToThePlatformAsTheTablesSay) {
  const RequestCase& c = GetParam();
  c.set();
  outtextxy(10, 10, "Ag");
  ASSERT_NE(inspect::text().currentfont, nullptr);
  EXPECT_EQ(inspect::window().windowdc->font, inspect::text().currentfont);
  EXPECT_EQ(inspect::window().pagedc->font, inspect::text().currentfont);
  const plat::FontRequest& r = request();
  EXPECT_EQ(r.face, c.face);
  EXPECT_EQ(r.height, c.height);
  EXPECT_EQ(r.width, c.width);
  EXPECT_EQ(r.escapement, c.escapement);
  EXPECT_EQ(r.orientation, c.orientation);
  EXPECT_EQ(r.weight, c.weight);
  EXPECT_EQ(r.pitch_and_family, c.pitch_and_family);
  EXPECT_FALSE(r.italic || r.underline || r.strike_out);
  EXPECT_EQ(r.quality, plat::default_quality);
  EXPECT_TRUE(inspect::text().currentfont->usable());
}

INSTANTIATE_TEST_SUITE_P(Text, Requests, ::testing::ValuesIn(request_cases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Text, SettextstyleStoresFontAndDirectionUnchangedAndLimitsOnlyLargeSizes) {
  settextstyle(42, -7, 11);
  EXPECT_EQ(inspect::text().font, 42);
  EXPECT_EQ(inspect::text().direction, -7);
  EXPECT_EQ(inspect::text().charsize, 10);
  settextstyle(3, 1, -2);
  EXPECT_EQ(inspect::text().charsize, -2);
  EXPECT_EQ(inspect::text().textalignstate, 0);
  // It makes and selects nothing.
  EXPECT_EQ(created(), 0);
  EXPECT_EQ(selected(), 0);
}

// ---- the installed faces ------------------------------------------------------------

struct FaceCase {
  int font;
  std::set<std::string> families;  // any of these
  bool fixed_pitch;
  bool bold;
};

// What a machine set up by the project resolves each font to: a real serif, sans,
// monospace and script face, the metric-compatible ones where fontconfig has them.
const std::set<std::string> monospaced = {"DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono",
                                          "Nimbus Mono PS"};
const FaceCase face_cases[] = {
    {0, monospaced, true, true},
    {1, {"Liberation Serif"}, false, false},
    {2, monospaced, true, false},
    {3, {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"}, false, false},
    {4, {"Liberation Sans"}, false, false},
    {5, {"Z003"}, false, false},
    {6, {"Liberation Serif"}, false, false},
    {7, {"Z003"}, false, false},
    {8, {"Liberation Mono"}, true, false},
    {9, {"Liberation Serif"}, false, false},
    {10, {"Liberation Mono"}, true, true},
};

TEST_F(Text, EachFontResolvesToARealFaceOfItsKind) {
  std::set<std::string> seen;
  for (const FaceCase& c : face_cases) {
    SCOPED_TRACE("font " + std::to_string(c.font));
    settextstyle(c.font, HORIZ_DIR, 2);
    outtextxy(0, 0, "x");
    const plat::MatchedFace& face = inspect::text().currentfont->matched();
    std::printf("font %2d  %-18s -> %s %s\n", c.font, request().face.c_str(), face.family.c_str(),
                face.style.c_str());
    EXPECT_TRUE(c.families.count(face.family)) << face.family;
    EXPECT_EQ(inspect::text().currentfont->fixed_pitch(), c.fixed_pitch);
    EXPECT_EQ(face.style.find("Bold") != std::string::npos, c.bold) << face.style;
    seen.insert(face.family);
  }
  EXPECT_GE(seen.size(), 5u);
}

// ---- the FontCache ---------------------------------------------------------------------

TEST_F(Text, TwoCallsWithUnchangedSettingsMakeOneFontAndAlignOnce) {
  outtextxy(10, 10, "one");
  outtextxy(10, 40, "two");
  EXPECT_EQ(created(), 1);
  EXPECT_EQ(selected(), 2);  // into the window DC and the page DC, once
  EXPECT_EQ(aligned(), 2);
  EXPECT_EQ(inspect::window().windowdc->text_align, plat::ta_left | plat::ta_top);
  EXPECT_EQ(inspect::window().pagedc->text_align, plat::ta_left | plat::ta_top);
  EXPECT_EQ(inspect::text().textalignstate, 2);
}

TEST_F(Text, NineKeysEvictTheFirstAndTheFirstAgainEvictsTheSecond) {
  for (int size = 1; size <= 9; ++size) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, size);
    outtextxy(0, 0, "k");
  }
  EXPECT_EQ(created(), 9);
  EXPECT_EQ(deleted(), 1);
  // Sizes 9 down to 2 are listed, 9 at the front; size 1 (height 19) is gone.
  EXPECT_EQ(listed_heights(), (std::vector<int>{96, 80, 64, 53, 42, 32, 24, 21}));
  EXPECT_EQ(inspect::text().fontcache.free, nullptr);

  settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 1);
  outtextxy(0, 0, "k");
  EXPECT_EQ(created(), 10);
  EXPECT_EQ(deleted(), 2);
  EXPECT_EQ(listed_heights(), (std::vector<int>{19, 96, 80, 64, 53, 42, 32, 24}));
  // The fonts left are still alive; the one in use is the front one.
  EXPECT_EQ(inspect::text().currentfont,
            static_cast<bgi::FontNode*>(inspect::text().fontcache.next)->handle);
  EXPECT_EQ(inspect::window().pagedc->font, inspect::text().currentfont);
}

TEST_F(Text, ReturningToAListedKeyCreatesNothingAndSelectsOnlyWhenNeeded) {
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(0, 0, "a");
  plat::Font* first = inspect::text().currentfont;
  settextstyle(GOTHIC_FONT, HORIZ_DIR, 2);
  outtextxy(0, 0, "b");
  EXPECT_EQ(created(), 2);
  EXPECT_EQ(selected(), 4);

  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(0, 0, "c");
  EXPECT_EQ(created(), 2);
  EXPECT_EQ(selected(), 6);  // a different font from the current one: selected again
  EXPECT_EQ(inspect::text().currentfont, first);
  EXPECT_EQ(listed_heights(), (std::vector<int>{20, 21}));

  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(0, 0, "d");
  EXPECT_EQ(created(), 2);
  EXPECT_EQ(selected(), 6);  // already current: no select
}

TEST_F(Text, SettextstyleMakesTheNextTextSetTheAlignmentAgain) {
  outtextxy(0, 0, "a");
  EXPECT_EQ(aligned(), 2);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);  // the same settings
  EXPECT_EQ(aligned(), 2);
  outtextxy(0, 0, "b");
  EXPECT_EQ(aligned(), 4);
  outtextxy(0, 0, "c");
  EXPECT_EQ(aligned(), 4);
  EXPECT_EQ(created(), 1);
}

TEST_F(Text, RepeatedTextRendersNoGlyphAndAllocatesNothing) {
  // Frames of blaster's status lines: the first makes what the others reuse.
  settextstyle(EUROPEAN_FONT, HORIZ_DIR, 2);
  const char* lines[] = {"Score: 10", "Health: 3", "Level: 1"};
  const auto frame = [&] {
    for (int i = 0; i < 3; ++i) {
      setcolor(i == 0 ? 46 : RED);
      outtextxy(10, 10 + 30 * i, lines[i]);
    }
  };
  frame();
  const long glyphs = plat::font_counters().glyphs_rendered;
  const long before = support::allocations();
  frame();
  frame();
  EXPECT_EQ(plat::font_counters().glyphs_rendered, glyphs);
  EXPECT_EQ(support::allocations() - before, 0);
  // A new string renders only its new characters.
  outtextxy(10, 10, "Score: 11");
  outtextxy(10, 10, "Score: 12");
  EXPECT_EQ(plat::font_counters().glyphs_rendered, glyphs + 1);
}

// ---- alignment ---------------------------------------------------------------------

struct AlignCase {
  int horiz, vert;
  unsigned horizontal, vertical;  // the flags for direction 0 and for any other
};

const AlignCase align_cases[] = {
    {0, 0, 8, 8},  {0, 1, 24, 14}, {0, 2, 0, 10}, {1, 0, 14, 24}, {1, 1, 30, 30},
    {1, 2, 6, 26}, {2, 0, 10, 0},  {2, 1, 26, 6}, {2, 2, 2, 2},
};

TEST_F(Text, AlignmentFollowsTheJustificationAndSwapsForOtherDirections) {
  for (const AlignCase& c : align_cases) {
    for (const int dir : {int{HORIZ_DIR}, int{VERT_DIR}, 2}) {
      SCOPED_TRACE(std::to_string(c.horiz) + ", " + std::to_string(c.vert) + " direction " +
                   std::to_string(dir));
      settextjustify(c.horiz, c.vert);
      settextstyle(DEFAULT_FONT, dir, 1);
      outtextxy(100, 100, "a");
      const unsigned expected = dir == HORIZ_DIR ? c.horizontal : c.vertical;
      EXPECT_EQ(inspect::window().windowdc->text_align, expected);
      EXPECT_EQ(inspect::window().pagedc->text_align, expected);
    }
  }
}

// ---- colour and the box --------------------------------------------------------------

TEST_F(Text, TextAfterAGreenBarIsWhite) {
  paint(GREEN);  // setfillstyle(1, 2) and bar: the DCs' text colour is now green
  ASSERT_EQ(inspect::colour().dctextcolor, GREEN);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  outtextxy(20, 20, "Hello");
  EXPECT_EQ(inspect::colour().dctextcolor, WHITE);
  EXPECT_EQ(inspect::window().windowdc->text_colour, plat::palette_index(64 + WHITE));
  EXPECT_EQ(inspect::window().pagedc->text_colour, plat::palette_index(64 + WHITE));

  // Inside the box every pixel lies between colour 0 and white, and the strokes reach
  // white; outside it the bar is untouched.
  const plat::Font* f = inspect::text().currentfont;
  const plat::Rect box{20, 20, 20 + advance("Hello"), 20 + f->ascent() + f->descent()};
  int whites = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixel(x, y);
      if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
        EXPECT_TRUE(grey(p)) << x << ", " << y;
        whites += p == white;
      } else {
        ASSERT_EQ(p, green) << x << ", " << y;
      }
    }
  EXPECT_GT(whites, 20);
}

TEST_F(Text, AColourZeroBoxLiesBehindTheStringOverAColouredArea) {
  paint(RED);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(30, 40, "Tilt");
  const plat::Font* f = inspect::text().currentfont;
  const int w = advance("Tilt"), h = f->ascent() + f->descent();
  const plat::Rect box = changed(red);
  EXPECT_EQ(box.left, 30);
  EXPECT_EQ(box.top, 40);
  EXPECT_EQ(box.right, 30 + w);
  EXPECT_EQ(box.bottom, 40 + h);
  // Its top left corner, and its bottom right one (the cell's descent is ink-free for
  // these letters).
  EXPECT_EQ(page_map(28, 38, 4, 4), (Lines{"RRRR", "RRRR", "RR..", "RR.."}));
  EXPECT_EQ(page_map(30 + w - 2, 40 + h - 2, 4, 4), (Lines{"..RR", "..RR", "RRRR", "RRRR"}));
  // The window shows what the page holds.
  const std::vector<std::uint32_t> shown = window_pixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(shown[static_cast<std::size_t>(y) * width + x], pixel(x, y)) << x << ", " << y;
}

// ---- direction ---------------------------------------------------------------------

TEST_F(Text, VerticalTextReadsUpward) {
  const char* text = "Up6";
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 5);
  outtextxy(0, 0, text);  // top left at (0, 0)
  const int w = advance(text),
            h = inspect::text().currentfont->ascent() + inspect::text().currentfont->descent();
  std::vector<std::uint32_t> across(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) across[static_cast<std::size_t>(y) * w + x] = pixel(x, y);
  cleardevice();

  // Turned a quarter counter-clockwise about (x, y), with the box's bottom right there:
  // the string rises from (x, y + w), its tops toward the left.
  settextstyle(TRIPLEX_FONT, VERT_DIR, 5);
  const int x = 200, y = 20;
  outtextxy(x, y, text);
  EXPECT_EQ(advance(text), w);
  const plat::Rect box = changed(black);
  EXPECT_GE(box.left, x - h);
  EXPECT_LE(box.right, x);
  EXPECT_GE(box.top, y);
  EXPECT_LE(box.bottom, y + w);

  // Horizontal pixel (u, v) lands at (x - h + v, y + w - 1 - u).
  int differ = 0;
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u) {
      const std::uint32_t a = across[static_cast<std::size_t>(v) * w + u];
      const std::uint32_t b = pixel(x - h + v, y + w - 1 - u);
      if (std::abs(channel(a, 0) - channel(b, 0)) > 8) ++differ;
    }
  EXPECT_LE(differ, w * h / 100) << "of " << w * h;
}

// ---- size ------------------------------------------------------------------------------

struct SizeCase {
  int font, size;
};
const SizeCase size_cases[] = {{0, 4}, {1, 1}, {1, 2}, {1, 6}, {3, 4},  {4, 10},
                               {5, 6}, {7, 4}, {8, 6}, {9, 2}, {10, 3}, {2, 10}};

TEST_F(Text, HeightAndMeanAdvanceAreNearTheRequest) {
  // Ascenders and descenders from top to bottom; an English sentence for the average.
  const char* tall = "bdpy";
  const char* sentence = "the quick brown fox jumps over the lazy dog and runs away";
  for (const SizeCase& c : size_cases) {
    SCOPED_TRACE("font " + std::to_string(c.font) + " size " + std::to_string(c.size));
    cleardevice();
    settextstyle(c.font, HORIZ_DIR, c.size);
    outtextxy(0, 0, tall);
    const int character_height = -request().height, average = request().width;
    const plat::Rect ink = changed(black);
    const int inked = ink.bottom - ink.top;
    EXPECT_GE(inked, 0.8 * character_height);
    EXPECT_LE(inked, 1.15 * character_height);
    const double mean = static_cast<double>(advance(sentence)) / std::strlen(sentence);
    EXPECT_NEAR(mean, average, 0.08 * average + 0.5);
  }
}

// ---- anything else -------------------------------------------------------------------

TEST_F(Text, TextDoesNotMoveOrBreakOnEdgeArguments) {
  paint(RED);
  outtextxy(10, 10, nullptr);
  outtextxy(10, 10, "");
  outtextxy(INT_MAX, INT_MIN, "far away");
  outtextxy(INT_MIN, INT_MAX, "far away");
  settextstyle(TRIPLEX_FONT, VERT_DIR, 10);
  outtextxy(INT_MAX, INT_MAX, "far away");
  EXPECT_EQ(changed(red).right, 0) << "nothing drawn";
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 10);
  outtextxy(-20, -30, "clipped");  // partly visible
  EXPECT_GT(changed(red).right, 0);
}

}  // namespace
