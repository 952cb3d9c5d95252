// Fonts and text out in the platform layer, through a memory context: the faces that
// requests resolve to, one fontconfig match per distinct request, the glyph table,
// code page 1252, the box placed by the alignment flags and turned with the
// escapement, the blend toward the text colour, and the edges (bad arguments, far
// coordinates, no font installed at all).
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "backend.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

constexpr std::uint32_t blue = 0x0000FF, red = 0xFF0000, yellow = 0xFFFF00;

int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

plat::Font* make(const char* face, int height, int width = 0, int escapement = 0,
                 int weight = plat::fw_normal, unsigned pitch_and_family = 0,
                 unsigned quality = plat::default_quality, unsigned underline = 0) {
  return plat::create_font({.height = height,
                            .width = width,
                            .escapement = escapement,
                            .orientation = escapement,
                            .weight = weight,
                            .underline = underline != 0,
                            .quality = quality,
                            .pitch_and_family = pitch_and_family,
                            .face = face});
}

// A memory context on a 240 by 160 bitmap filled yellow, with red text on a blue
// background.
class Surface : public ::testing::Test {
 protected:
  static constexpr int width = 240, height = 160;

  void SetUp() override {
    dc = plat::create_compatible_dc(nullptr);
    bitmap = plat::create_compatible_bitmap(dc, width, height);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(bitmap, nullptr);
    plat::select_object(dc, bitmap);
    plat::set_text_color(dc, red);
    plat::set_bk_color(dc, blue);
    clear();
  }
  void TearDown() override {
    plat::delete_dc(dc);
    plat::delete_object(bitmap);
    for (plat::Font* f : fonts) plat::delete_object(f);
  }

  // Makes a font, selects it, and deletes it with the fixture.
  plat::Font* use(plat::Font* f) {
    fonts.push_back(f);
    plat::select_object(dc, f);
    return f;
  }

  void clear() { std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), yellow); }
  std::uint32_t pixel(int x, int y) const {
    return bitmap->pixels[static_cast<std::size_t>(y) * width + x];
  }
  bool untouched() const {
    return std::all_of(bitmap->pixels.begin(), bitmap->pixels.end(),
                       [](std::uint32_t p) { return p == yellow; });
  }
  // The bounding box of what was drawn.
  plat::Rect drawn() const {
    plat::Rect r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixel(x, y) != yellow) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }

  static int advance(plat::Font* f, const char* text) {
    int w = 0;
    for (const char* p = text; *p != '\0'; ++p)
      w += f->glyph(static_cast<unsigned char>(*p)).advance;
    return w;
  }

  bool out(int x, int y, const char* text) {
    return plat::text_out(dc, x, y, text, static_cast<int>(std::strlen(text)));
  }

  plat::Dc* dc = nullptr;
  plat::Bitmap* bitmap = nullptr;
  std::vector<plat::Font*> fonts;
};

// ---- faces ---------------------------------------------------------------------------

const std::set<std::string> serif = {"DejaVu Serif", "Liberation Serif", "Nimbus Roman", "C059",
                                     "P052"};
const std::set<std::string> sans = {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"};
const std::set<std::string> mono = {"DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono",
                                    "Nimbus Mono PS"};

struct MatchCase {
  const char* face;
  int weight;
  unsigned pitch_and_family;
  std::set<std::string> families;
  const char* style;  // the matched style, or nullptr for any
};

const MatchCase match_cases[] = {
    // fontconfig's metric-compatible aliases
    {"Times New Roman", 400, 0x12, {"Liberation Serif"}, "Regular"},
    {"Times New Roman", 700, 0x12, {"Liberation Serif"}, "Bold"},
    {"Arial", 400, 0x22, {"Liberation Sans"}, "Regular"},
    {"Courier New", 400, 0x02, {"Liberation Mono"}, "Regular"},
    // a trailing style word is the style, whatever the weight says
    {"Courier New Bold", 400, 0x02, {"Liberation Mono"}, "Bold"},
    {"Courier New Italic", 400, 0x02, {"Liberation Mono"}, "Italic"},
    {"Arial Bold Italic", 400, 0x22, {"Liberation Sans"}, "Bold Italic"},
    // faces not installed fall to the generic family of their pitch and family
    {"Script", 400, 0x42, {"Z003"}, nullptr},
    {"No Such Face", 400, 0x12, serif, nullptr},
    {"No Such Face", 400, 0x22, sans, nullptr},
    {"No Such Face", 400, 0x32, mono, nullptr},
    {"No Such Face", 400, 0x01, mono, nullptr},
    {"No Such Face", 400, 0x02, sans, nullptr},
    {"", 0, 0x00, sans, nullptr},
};

TEST_F(Surface, RequestsResolveToTheFacesOfTheirNamesOrKinds) {
  for (const MatchCase& c : match_cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight) + " " +
                 std::to_string(c.pitch_and_family));
    plat::Font* f = use(make(c.face, -20, 0, 0, c.weight, c.pitch_and_family));
    ASSERT_TRUE(f->usable());
    EXPECT_TRUE(c.families.count(f->matched().family)) << f->matched().family;
    if (c.style != nullptr) {
      EXPECT_EQ(f->matched().style, c.style);
    }
  }
}

TEST_F(Surface, FontconfigIsAskedOncePerDistinctRequest) {
  const long before = plat::font_counters().matches;
  use(make("Arial", -20));
  use(make("Arial", -40, 30, 900));  // another size and turn: the same face
  EXPECT_EQ(plat::font_counters().matches, before + 1);
  use(make("Arial", -20, 0, 0, plat::fw_bold));
  use(make("Arial", -20, 0, 0, plat::fw_normal, plat::ff_roman));
  EXPECT_EQ(plat::font_counters().matches, before + 3);
  use(make("Arial", -12, 0, 0, plat::fw_bold));
  EXPECT_EQ(plat::font_counters().matches, before + 3);
}

// ---- the shipped faces ----------------------------------------------------------------

// The library's own requests (those of the font numbers) draw with the files of the
// tree's faces folder, never asking the machine.
TEST_F(Surface, TheFontNumbersRequestsDrawWithTheShippedFiles) {
  struct Shipped {
    const char* face;
    int weight;
    unsigned pitch_and_family;
    const char* file;
  };
  const Shipped shipped[] = {
      {"Console", 700, 0x01, "DejaVuSansMono-Bold.ttf"},
      {"Times New Roman", 400, 0x12, "LiberationSerif-Regular.ttf"},
      {"Script", 400, 0x42, "Z003-MediumItalic.otf"},
      {"Courier New Bold", 700, 0x02, "LiberationMono-Bold.ttf"},
  };
  for (const Shipped& c : shipped) {
    SCOPED_TRACE(c.face);
    plat::Font* f = use(make(c.face, -20, 0, 0, c.weight, c.pitch_and_family));
#ifdef _WIN32
    // The tree's faces\ as a Windows program finds it, from its own folder up.
    const std::string& file = f->matched().file;
    const std::string end = std::string("/faces/") + c.file;
    EXPECT_TRUE(file.size() > end.size() &&
                file.compare(file.size() - end.size(), end.size(), end) == 0)
        << file;
#else
    EXPECT_EQ(f->matched().file, std::string(BGI_BUILD_DIR "/faces/") + c.file);
#endif
  }
}

// A folder of faces (BGI_FACES=FOLDER) whose table names a file that is not there: the
// machine's face stands in, and one line on stderr says so, however many requests meet
// a missing file.
TEST(ShippedFaces, AMissingFileIsSaidOnceAndTheMachinesFaceStandsIn) {
  if (plat::font_counters().matches > 0)
    GTEST_SKIP() << "a face was found earlier in this process; run this case alone";
  const std::string folder = ::testing::TempDir() + "missing_faces/";
  std::system(("mkdir -p " + folder).c_str());
  std::FILE* table = std::fopen((folder + "faces.tsv").c_str(), "w");
  ASSERT_NE(table, nullptr);
  std::fputs("Arial\t400\t0\t34\tGone.ttf\tLiberation Sans\tRegular\t0\n", table);
  std::fputs("Courier New\t400\t0\t2\tAlsoGone.ttf\tLiberation Mono\tRegular\t0\n", table);
  std::fclose(table);
  setenv("BGI_FACES", folder.c_str(), 1);

  ::testing::internal::CaptureStderr();
  plat::Font* a =
      plat::create_font({.height = -20, .weight = 400, .pitch_and_family = 0x22, .face = "Arial"});
  plat::Font* b = plat::create_font(
      {.height = -20, .weight = 400, .pitch_and_family = 0x02, .face = "Courier New"});
  const std::string said = ::testing::internal::GetCapturedStderr();
  unsetenv("BGI_FACES");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->usable());
  EXPECT_EQ(a->matched().family, "Liberation Sans");
  EXPECT_EQ(b->matched().family, "Liberation Mono");
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(folder + "Gone.ttf is missing"), std::string::npos) << said;
  plat::delete_object(a);
  plat::delete_object(b);
}

TEST(ShippedFacesDeathTest, ABadSettingEndsTheProgramWithStatusTwo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* value : {"/no/such/folder", "System"}) {
    EXPECT_EXIT(
        {
          setenv("BGI_FACES", value, 1);
          plat::create_font({.height = -20, .weight = 400, .face = "Arial"});
        },
        ::testing::ExitedWithCode(2), std::string("BGI_FACES=") + value)
        << value;
  }
}

// ---- glyphs --------------------------------------------------------------------------

TEST_F(Surface, EachGlyphIsRenderedOnce) {
  use(make("Times New Roman", -21, 12));
  const long before = plat::font_counters().glyphs_rendered;
  out(0, 0, "Score: 10");
  EXPECT_EQ(plat::font_counters().glyphs_rendered, before + 9);
  out(0, 30, "Score: 10");
  out(0, 60, "Score: 01");
  EXPECT_EQ(plat::font_counters().glyphs_rendered, before + 9);
  out(0, 90, "Scorez");
  EXPECT_EQ(plat::font_counters().glyphs_rendered, before + 10);
}

// Out of memory: a font that cannot be made is not made; a string whose glyphs cannot
// all be rendered draws nothing and keeps no glyph half made, so that drawn at last it
// is what another font of the same request draws.
TEST_F(Surface, AFontOrGlyphsWithoutMemoryFailAndDrawNothing) {
  const auto live = [] {
    return plat::counters().created_of(plat::ObjectKind::font) -
           plat::counters().deleted_of(plat::ObjectKind::font);
  };
  const long fonts = live();
  plat::Font* font = nullptr;
  long failures = support::step_allocation_failures([&] { font = make("DejaVu Sans", -24); },
                                                    [&](long n, bool failed) {
                                                      SCOPED_TRACE(n);
                                                      if (failed) {
                                                        EXPECT_EQ(font, nullptr);
                                                        EXPECT_EQ(plat::last_error(),
                                                                  plat::Error::out_of_memory);
                                                        EXPECT_EQ(live(), fonts);
                                                      }
                                                    });
  EXPECT_GT(failures, 0);
  ASSERT_NE(font, nullptr);
  use(font);
  failures = support::step_allocation_failures([&] { out(10, 10, "Wag"); },
                                               [&](long n, bool failed) {
                                                 SCOPED_TRACE(n);
                                                 if (failed) {
                                                   EXPECT_EQ(plat::last_error(),
                                                             plat::Error::out_of_memory);
                                                   EXPECT_TRUE(untouched());
                                                 }
                                               });
  EXPECT_GT(failures, 0);
  const plat::Pixels drawn = bitmap->pixels;
  clear();
  use(make("DejaVu Sans", -24));
  ASSERT_TRUE(out(10, 10, "Wag"));
  EXPECT_EQ(bitmap->pixels, drawn);
}

struct Cp1252Case {
  unsigned char byte;
  char32_t unicode;
};
const Cp1252Case cp1252_cases[] = {
    {0x41, U'A'},      {0x7F, 0x7F},      {0x80, U'\u20AC'}, {0x81, 0x81},
    {0x8A, U'\u0160'}, {0x91, U'\u2018'}, {0x96, U'\u2013'}, {0x99, U'\u2122'},
    {0x9F, U'\u0178'}, {0xA0, 0xA0},      {0xE9, U'\u00E9'}, {0xFF, U'\u00FF'},
};

TEST(Cp1252, BytesStandForTheCodePagesCharacters) {
  for (const Cp1252Case& c : cp1252_cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(plat::backend::cp1252_to_unicode(c.byte), c.unicode);
  }
}

TEST_F(Surface, HighBytesDrawTheirOwnGlyphs) {
  plat::Font* f = use(make("Arial", -20));
  for (const unsigned char byte : {0x80, 0x93, 0xC4, 0xE9, 0xFC}) {
    SCOPED_TRACE(byte);
    EXPECT_NE(f->glyph(byte).index, 0u);
    EXPECT_NE(f->glyph(byte).index, f->glyph('?').index);
    EXPECT_GT(f->glyph(byte).rows, 0);
  }
}

// ---- the box -----------------------------------------------------------------------

struct AlignCase {
  unsigned flags;
  int across;  // the reference point at 0, 1 or 2 halves of the advance width
  int down;    // the reference point at the top (0), the baseline (1) or the bottom (2)
};

const AlignCase align_cases[] = {
    {plat::ta_left | plat::ta_top, 0, 0},
    {plat::ta_center | plat::ta_top, 1, 0},
    {plat::ta_right | plat::ta_top, 2, 0},
    {plat::ta_left | plat::ta_baseline, 0, 1},
    {plat::ta_center | plat::ta_baseline, 1, 1},
    {plat::ta_right | plat::ta_baseline, 2, 1},
    {plat::ta_left | plat::ta_bottom, 0, 2},
    {plat::ta_center | plat::ta_bottom, 1, 2},
    {plat::ta_right | plat::ta_bottom, 2, 2},
    // the fields are two bits wide: 4 alone is left, 16 alone is top
    {4, 0, 0},
    {16, 0, 0},
};

TEST_F(Surface, TheBoxIsPlacedByTheAlignmentFlags) {
  plat::Font* f = use(make("Courier New", -20, 12));
  // Spaces draw the box alone: advance width by ascent + descent, in the background.
  const char* text = "   ";
  const int w = advance(f, text), a = f->ascent(), d = f->descent();
  ASSERT_EQ(w, 36);
  const int x = 120, y = 80;
  for (const AlignCase& c : align_cases) {
    SCOPED_TRACE(c.flags);
    clear();
    plat::set_text_align(dc, c.flags);
    ASSERT_TRUE(out(x, y, text));
    const int left = x - c.across * w / 2;
    const int top = y - (c.down == 0 ? 0 : c.down == 1 ? a : a + d);
    const plat::Rect r = drawn();
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.right, left + w);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.bottom, top + a + d);
    EXPECT_EQ(pixel(left, top), blue);
    EXPECT_EQ(pixel(left + w - 1, top + a + d - 1), blue);
  }
}

struct TurnCase {
  int escapement;
  // the box relative to (x, y), in advance widths (w) and cell heights (h)
  int left_w, left_h, top_w, top_h, right_w, right_h, bottom_w, bottom_h;
};

// With the reference point at the top left: 0 runs right and down, 900 runs up and
// right, 1800 left and up, 2700 down and left.
const TurnCase turn_cases[] = {
    {0, 0, 0, 0, 0, 1, 0, 0, 1},           {900, 0, 0, -1, 0, 0, 1, 0, 0},
    {1800, -1, 0, 0, -1, 0, 0, 0, 0},      {2700, 0, -1, 0, 0, 0, 0, 1, 0},
    {3600 + 900, 0, 0, -1, 0, 0, 1, 0, 0}, {-900, 0, -1, 0, 0, 0, 0, 1, 0},
};

TEST_F(Surface, TurnedTextTurnsAboutTheReferencePoint) {
  for (const TurnCase& c : turn_cases) {
    SCOPED_TRACE(c.escapement);
    plat::Font* f = use(make("Arial", -16, 0, c.escapement));
    clear();
    const char* text = "  ";
    const int w = advance(f, text), h = f->ascent() + f->descent();
    const int x = 120, y = 80;
    ASSERT_TRUE(out(x, y, text));
    const plat::Rect r = drawn();
    EXPECT_EQ(r.left, x + c.left_w * w + c.left_h * h);
    EXPECT_EQ(r.top, y + c.top_w * w + c.top_h * h);
    EXPECT_EQ(r.right, x + c.right_w * w + c.right_h * h);
    EXPECT_EQ(r.bottom, y + c.bottom_w * w + c.bottom_h * h);
  }
}

TEST_F(Surface, AnyOtherEscapementTurnsTheBoxToo) {
  plat::Font* f = use(make("Arial", -20, 0, 450));
  const char* text = "     ";
  const int w = advance(f, text), h = f->ascent() + f->descent();
  const int x = 60, y = 120;
  out(x, y, text);
  // The box's corners at 45 degrees: the top left at (x, y), the top right up and to
  // the right, the bottom left down and to the right.
  const double k = std::sqrt(0.5);
  const plat::Rect r = drawn();
  EXPECT_NEAR(r.left, x, 1);
  EXPECT_NEAR(r.right, x + (w + h) * k, 1);
  EXPECT_NEAR(r.top, y - w * k, 1);
  EXPECT_NEAR(r.bottom, y + h * k, 1);
  // Its centre is painted, the corners of its bounding box are not.
  EXPECT_EQ(pixel(static_cast<int>(x + (w + h) * k / 2), static_cast<int>(y + (h - w) * k / 2)),
            blue);
  EXPECT_EQ(pixel(r.left, r.top), yellow);
  EXPECT_EQ(pixel(r.right - 1, r.bottom - 1), yellow);
}

// ---- the glyphs' pixels --------------------------------------------------------------

TEST_F(Surface, GlyphsBlendFromTheBackgroundTowardTheTextColour) {
  plat::Font* f = use(make("Times New Roman", -40, 0));
  out(10, 10, "Sharp");
  const plat::Rect r = drawn();
  std::set<int> levels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t p = pixel(x, y);
      ASSERT_EQ(channel(p, 8), 0) << x << ", " << y;
      ASSERT_NEAR(channel(p, 16) + channel(p, 0), 255, 1) << x << ", " << y;
      levels.insert(channel(p, 16));
    }
  EXPECT_TRUE(levels.count(0) && levels.count(255));
  EXPECT_GT(levels.size(), 20u) << "grayscale antialiasing";
  EXPECT_EQ(r.right - r.left, advance(f, "Sharp"));
}

// The pixels text out must give: the box filled with the background colour, then each
// glyph at its pen position on the baseline, its coverage c moving what lies beneath
// toward the text colour by c / 255, rounded.
struct ModelCase {
  const char* face;
  unsigned pitch_and_family;
  int height, width;
  const char* text;
  int x, y;
  unsigned flags;
};
const ModelCase model_cases[] = {
    {"Courier New", 0x02, -30, 18, "ab1x", 30, 40, plat::ta_left | plat::ta_top},
    {"Times New Roman", 0x12, -21, 12, "Score: 10", 100, 60, plat::ta_center | plat::ta_baseline},
    // swashes reaching out of the box, over each other and beyond the target's edges
    {"Script", 0x42, -53, 31, "Jeff", 40, 30, plat::ta_left | plat::ta_top},
    {"Script", 0x42, -53, 31, "Quiz", -25, 150, plat::ta_left | plat::ta_bottom},
    {"Arial", 0x22, -40, 0, "Wave", 230, -12, plat::ta_right | plat::ta_top},
    // glyphs narrower than four and than eight pixels
    {"Arial", 0x22, -11, 0, "il.:|;m", 20, 20, plat::ta_left | plat::ta_top},
};

// Text and background colours whose channels move up, down and not at all.
struct ColourPair {
  std::uint32_t ink, bk;
};
const ColourPair colour_pairs[] = {
    {red, blue},          {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF},
    {0x2060C0, 0xC0A020}, {0x808080, 0x808080},
};

std::uint32_t blend_model(std::uint32_t under, std::uint32_t ink, int c) {
  std::uint32_t out = 0;
  for (const int shift : {16, 8, 0}) {
    const double v = (channel(under, shift) * (255.0 - c) + channel(ink, shift) * c) / 255.0;
    out |= static_cast<std::uint32_t>(std::floor(v + 0.5)) << shift;
  }
  return out;
}

TEST_F(Surface, GlyphsSitOnTheBaselineAtTheirPenPositions) {
  for (const ModelCase& c : model_cases) {
    plat::Font* f = use(make(c.face, c.height, c.width, 0, plat::fw_normal, c.pitch_and_family));
    plat::set_text_align(dc, c.flags);
    for (const ColourPair& colours : colour_pairs) {
      SCOPED_TRACE(std::string(c.face) + " " + c.text + " ink " + std::to_string(colours.ink) +
                   " on " + std::to_string(colours.bk));
      plat::set_text_color(dc, colours.ink);
      plat::set_bk_color(dc, colours.bk);
      std::vector<std::uint32_t> expected(bitmap->pixels.size(), yellow);
      const int w = advance(f, c.text), h = f->ascent() + f->descent();
      const int left = c.x - ((c.flags & 6) == 6 ? w / 2 : (c.flags & 6) == 2 ? w : 0);
      const int top = c.y - ((c.flags & 24) == 24 ? f->ascent() : (c.flags & 24) == 8 ? h : 0);
      const auto at = [&](int px, int py) -> std::uint32_t* {
        if (px < 0 || py < 0 || px >= width || py >= height) return nullptr;
        return &expected[static_cast<std::size_t>(py) * width + px];
      };
      for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
          if (std::uint32_t* p = at(left + u, top + v)) *p = colours.bk;
      int pen = left;
      for (const char* t = c.text; *t != '\0'; ++t) {
        const plat::Glyph& g = f->glyph(static_cast<unsigned char>(*t));
        for (int j = 0; j < g.rows; ++j)
          for (int i = 0; i < g.width; ++i) {
            const int k = g.coverage[static_cast<std::size_t>(j) * g.width + i];
            std::uint32_t* p = at(pen + g.left + i, top + f->ascent() - g.top + j);
            if (p != nullptr && k != 0) *p = blend_model(*p, colours.ink, k);
          }
        pen += g.advance;
      }
      clear();
      ASSERT_TRUE(out(c.x, c.y, c.text));
      for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
          ASSERT_EQ(pixel(px, py), expected[static_cast<std::size_t>(py) * width + px])
              << px << ", " << py;
    }
  }
}

TEST_F(Surface, NonantialiasedQualityDrawsOnlyTwoColours) {
  use(make("Times New Roman", -40, 0, 0, plat::fw_normal, 0, plat::nonantialiased_quality));
  out(10, 10, "Sharp");
  const plat::Rect r = drawn();
  int inked = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      ASSERT_TRUE(pixel(x, y) == red || pixel(x, y) == blue);
      inked += pixel(x, y) == red;
    }
  EXPECT_GT(inked, 100);
}

TEST_F(Surface, UnderlineRunsTheWholeWidthBelowTheBaseline) {
  plat::Font* f = use(make("Arial", -30, 0, 0, plat::fw_normal, 0, plat::default_quality, 1));
  plat::set_text_align(dc, plat::ta_left | plat::ta_baseline);
  const char* text = "  ";  // no ink but the line
  out(20, 60, text);
  const int w = advance(f, text);
  std::vector<int> rows;
  for (int y = 60 - f->ascent(); y < 60 + f->descent(); ++y)
    if (pixel(20, y) == red) {
      rows.push_back(y);
      for (int x = 20; x < 20 + w; ++x) EXPECT_EQ(pixel(x, y), red);
    }
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.front(), 60);
  EXPECT_EQ(static_cast<int>(rows.size()), f->stroke_thickness());
}

TEST_F(Surface, GlyphInkBeyondTheBoxBlendsOverWhatLiesThere) {
  // The script face's swashes reach out of the cell.
  plat::Font* f = use(make("Script", -53, 31, 0, plat::fw_normal, plat::ff_script));
  const char* text = "Jeff";
  const int x = 60, y = 40, w = advance(f, text), h = f->ascent() + f->descent();
  out(x, y, text);
  int beyond = 0;
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      const std::uint32_t p = pixel(px, py);
      if ((px >= x && px < x + w && py >= y && py < y + h) || p == yellow) continue;
      ++beyond;
      ASSERT_EQ(channel(p, 16), 255);  // between yellow and red
      ASSERT_EQ(channel(p, 0), 0);
    }
  EXPECT_GT(beyond, 20);
}

TEST_F(Surface, AStringDrawsTheSamePixelsWhereverItLiesAndHoweverItIsClipped) {
  const char* text = "Jeff";
  use(make("Script", -53, 31, 0, plat::fw_normal, plat::ff_script));
  out(60, 50, text);
  const plat::Pixels first = bitmap->pixels;

  struct Place {
    int dx, dy;  // from (60, 50)
  };
  for (const Place p : {Place{-80, 0}, Place{0, -70}, Place{130, 60}, Place{-75, -65}}) {
    SCOPED_TRACE(std::to_string(p.dx) + ", " + std::to_string(p.dy));
    clear();
    out(60 + p.dx, 50 + p.dy, text);
    for (int y = std::max(0, p.dy); y < std::min(height, height + p.dy); ++y)
      for (int x = std::max(0, p.dx); x < std::min(width, width + p.dx); ++x)
        ASSERT_EQ(pixel(x, y), first[static_cast<std::size_t>(y - p.dy) * width + (x - p.dx)])
            << x << ", " << y;
  }
  // Another font of the same request draws the very same pixels.
  clear();
  use(make("Script", -53, 31, 0, plat::fw_normal, plat::ff_script));
  out(60, 50, text);
  EXPECT_EQ(bitmap->pixels, first);
}

// ---- edges ---------------------------------------------------------------------------

TEST_F(Surface, BadArgumentsFailAndEmptyTextDrawsNothing) {
  EXPECT_FALSE(plat::text_out(nullptr, 0, 0, "a", 1));
  EXPECT_FALSE(plat::text_out(dc, 0, 0, "a", -1));
  EXPECT_FALSE(plat::text_out(dc, 0, 0, nullptr, 1));
  EXPECT_TRUE(plat::text_out(dc, 0, 0, "a", 1));  // no font selected yet
  use(make("Arial", -20));
  EXPECT_TRUE(plat::text_out(dc, 0, 0, nullptr, 0));
  EXPECT_TRUE(plat::text_out(dc, 0, 0, "a", 0));
  EXPECT_TRUE(untouched());
  // A string with a zero byte in it draws that byte too.
  EXPECT_TRUE(plat::text_out(dc, 0, 0, "a\0b", 3));
  EXPECT_FALSE(untouched());
}

TEST_F(Surface, FarCoordinatesDrawOnlyWhatIsVisible) {
  for (const int escapement : {0, 450, 900, 1800, 2700}) {
    SCOPED_TRACE(escapement);
    use(make("Arial", -60, 0, escapement));
    for (const int x : {INT_MIN, INT_MIN + 10, INT_MAX - 10, INT_MAX})
      for (const int y : {INT_MIN, INT_MAX}) EXPECT_TRUE(out(x, y, "far away"));
    EXPECT_TRUE(untouched());
  }
  // A huge character height is limited; only its visible part costs pixels.
  use(make("Arial", -INT_MAX, INT_MAX));
  EXPECT_TRUE(out(-100, -100, "W"));
  EXPECT_FALSE(untouched());
  EXPECT_EQ(fonts.back()->em_height(), plat::max_font_pixels);
}

TEST_F(Surface, TextPartlyOutsideIsClipped) {
  use(make("Arial", -40));
  plat::set_text_align(dc, plat::ta_left | plat::ta_top);
  out(-30, -20, "Hello");
  const plat::Rect r = drawn();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_GT(r.right, 0);
}

// ---- no fonts at all ---------------------------------------------------------------

TEST(NoFonts, TextDrawsNothingAndOneWarningIsGiven) {
  if (plat::font_counters().matches > 0)
    GTEST_SKIP() << "fontconfig was loaded earlier in this process; run this case alone";
  // The machine's faces alone (BGI_FACES=system), and a configuration with no font
  // directories: nothing can be found.
  const std::string conf = ::testing::TempDir() + "no_fonts.conf";
  std::FILE* file = std::fopen(conf.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
  std::fclose(file);
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  setenv("BGI_FACES", "system", 1);

  plat::Dc* dc = plat::create_compatible_dc(nullptr);
  plat::Bitmap* bitmap = plat::create_compatible_bitmap(dc, 40, 20);
  plat::select_object(dc, bitmap);
  ::testing::internal::CaptureStderr();
  plat::Font* a = plat::create_font(
      {.height = -20, .weight = 400, .pitch_and_family = 0x12, .face = "Times New Roman"});
  plat::Font* b =
      plat::create_font({.height = -30, .weight = 700, .pitch_and_family = 0x02, .face = "Arial"});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  plat::select_object(dc, a);
  EXPECT_TRUE(plat::text_out(dc, 0, 0, "text", 4));
  plat::select_object(dc, b);
  EXPECT_TRUE(plat::text_out(dc, 0, 0, "more", 4));
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(a->usable());
  EXPECT_TRUE(std::all_of(bitmap->pixels.begin(), bitmap->pixels.end(),
                          [](std::uint32_t p) { return p == 0; }));
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_NE(warnings.find("no installed font"), std::string::npos) << warnings;
  EXPECT_EQ(plat::font_counters().warnings, 1);

  plat::delete_dc(dc);
  plat::delete_object(bitmap);
  EXPECT_TRUE(plat::delete_object(a));
  EXPECT_TRUE(plat::delete_object(b));
}

}  // namespace
