// Device contexts and the rasterizer through the platform's API: the edges of a filled
// rectangle, pattern brushes aligned to the device origin, palette-index colours
// resolved through the selected palette at draw time, block copies clipped to where
// source and target overlap, and the counters of objects and context state.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

using plat::Rect;
using Rows = std::vector<std::string>;
using Legend = std::map<std::uint32_t, char>;

// Every row ends in a newline, the last one too, so a literal to compare with needs its final \n.
// As the pictures span several lines, a failed EXPECT_EQ shows which rows differ.
std::string joined(const Rows& rows) {
  std::string s;
  for (const std::string& row : rows) s += row + "\n";
  return s;
}

// A memory context with a bitmap of its own selected; both go at the end of the scope.
class Canvas {
 public:
  // The bitmap is made from dc_, so dc_ has to be initialised first. Members are initialised in
  // the order they are declared, not in the order of this list.
  Canvas(int width, int height)
      : dc_(plat::create_compatible_dc(nullptr)),
        bitmap_(plat::create_compatible_bitmap(dc_, width, height)) {
    // Drawing calls take only the context and reach the pixels through the bitmap selected here.
    // at() and picture() read that same bitmap directly, which is how a test sees what a call
    // painted.
    plat::select_object(dc_, bitmap_);
  }
  ~Canvas() {
    // The context goes first: delete_object refuses a bitmap that is still selected in a context,
    // so the other order would leave the bitmap behind.
    plat::delete_dc(dc_);
    plat::delete_object(bitmap_);
  }
  // A copy would hold the same two handles, and both destructors would delete them.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  plat::Dc* dc() const { return dc_; }
  // Pixels lie row after row without padding, so on a canvas 4 wide (1, 2) is index 2 * 4 + 1 = 9.
  // Nothing is clipped here; the caller keeps x and y inside the bitmap. The reference lasts only
  // as long as the canvas.
  std::uint32_t& at(int x, int y) { return bitmap_->pixels[y * bitmap_->width + x]; }

  // One character per pixel, one line per row: the legend's character, '.' for 0 and
  // '?' for anything else.
  std::string picture(const Legend& legend) const {
    // The rows start as empty strings and grow by one character per pixel, so x has to run from
    // left to right.
    Rows rows(bitmap_->height);
    for (int y = 0; y < bitmap_->height; ++y)
      for (int x = 0; x < bitmap_->width; ++x) {
        const std::uint32_t p = bitmap_->pixels[y * bitmap_->width + x];
        const auto found = legend.find(p);
        // The legend is asked before the test for 0, so a legend could give pixel 0 a letter of
        // its own. A colour that the test did not foresee becomes '?' and fails the comparison
        // instead of passing for background.
        rows[y] += found != legend.end() ? found->second : p == 0 ? '.' : '?';
      }
    return joined(rows);
  }

  // Pixels from rows of characters: a character stands for the pixel of its own code,
  // '.' for 0.
  void draw(const Rows& rows) {
    // The pixels are written straight into the bitmap, without clipping, so the rows must fit the
    // canvas. No platform drawing call takes part, which keeps the copy tests independent of
    // fill_rect.
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
      for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
        at(x, y) = rows[y][x] == '.' ? 0 : static_cast<unsigned char>(rows[y][x]);
  }
  // The inverse of draw().
  std::string letters() const {
    Legend legend;
    // Only 'a' to 'z' are mapped: draw() stores 'a' as pixel 97 and this legend turns 97 back into
    // 'a'. Any other non-zero pixel reads back as '?'.
    for (int c = 'a'; c <= 'z'; ++c) legend[c] = static_cast<char>(c);
    return picture(legend);
  }

 private:
  // Keep dc_ above bitmap_: the constructor uses it to create the bitmap.
  plat::Dc* dc_;
  plat::Bitmap* bitmap_;
};

// A brush that is deleted at the end of the scope.
struct OwnedBrush {
  plat::Brush* brush;
  explicit OwnedBrush(plat::Brush* b) : brush(b) {}
  // The tests hand these brushes to fill_rect and do not select them into a context, so no context
  // holds the brush when it is deleted here, even while a canvas lives on.
  ~OwnedBrush() { plat::delete_object(brush); }
  OwnedBrush(const OwnedBrush&) = delete;
  OwnedBrush& operator=(const OwnedBrush&) = delete;
};

class PlatformDc : public ::testing::Test {
 protected:
  // This runs before each test body and so before the body's first platform call. Values inherited
  // from the shell are overwritten or removed; the 320x200 set here is what
  // DeviceCapsGiveTheScreen expects to read back.
  void SetUp() override {
    // Memory contexts need no window; anything that asks for the screen gets the
    // headless backend's.
    ::setenv("BGI_BACKEND", "headless", 1);
    ::setenv("BGI_SCREEN", "320x200", 1);
    ::unsetenv("BGI_SCRIPT");
    ::unsetenv("BGI_REPLY");
  }
};

// --- fill rectangle ------------------------------------------------------------------

struct FillCase {
  const char* name;
  // In the order left, top, right, bottom, with right and bottom exclusive: {1, 1, 4, 3} covers
  // columns 1 to 3 and rows 1 to 2.
  Rect rect;
  // The whole 6 by 4 canvas after the fill, so that a pixel painted outside the rectangle fails as
  // well as one left out.
  Rows expected;
};

TEST_F(PlatformDc, FillRectCoversColumnsLeftToRightMinusOneAndRowsTopToBottomMinusOne) {
  // The clipped cases keep the part on the canvas: {-3, -2, 2, 1} leaves columns 0 and 1 of row 0.
  // From INT_MIN to INT_MAX the width is 4294967295, which does not fit an int, so a fill that
  // took right minus left in int before clipping would overflow.
  const FillCase cases[] = {
      {"inside", {1, 1, 4, 3}, {"......", ".###..", ".###..", "......"}},
      {"one pixel", {5, 3, 6, 4}, {"......", "......", "......", ".....#"}},
      {"right == left: nothing", {3, 0, 3, 4}, {"......", "......", "......", "......"}},
      {"bottom == top: nothing", {0, 2, 6, 2}, {"......", "......", "......", "......"}},
      {"reversed columns: not reordered", {4, 1, 1, 3}, {"......", "......", "......", "......"}},
      {"reversed rows: not reordered", {1, 3, 4, 1}, {"......", "......", "......", "......"}},
      {"clipped at the top left", {-3, -2, 2, 1}, {"##....", "......", "......", "......"}},
      {"clipped at the bottom right", {4, 2, 9, 7}, {"......", "......", "....##", "....##"}},
      {"just outside on the right", {6, 0, 10, 4}, {"......", "......", "......", "......"}},
      {"just outside below", {0, 4, 6, 9}, {"......", "......", "......", "......"}},
      {"left of the bitmap", {INT_MIN, 0, 0, 4}, {"......", "......", "......", "......"}},
      {"the whole int range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
       {"######", "######", "######", "######"}},
      {"INT_MAX to INT_MIN", {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
       {"......", "......", "......", "......"}},
  };
  OwnedBrush brush(plat::create_solid_brush(plat::rgb(10, 20, 30)));
  const Legend legend{{plat::rgb(10, 20, 30), '#'}};
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh canvas for each case starts with all pixels 0, so nothing painted by an earlier case
    // can show in this picture.
    Canvas canvas(6, 4);
    // A rectangle that is empty, reversed or wholly outside still counts as success; only the
    // picture tells that nothing was painted.
    EXPECT_TRUE(plat::fill_rect(canvas.dc(), c.rect, brush.brush));
    EXPECT_EQ(canvas.picture(legend), joined(c.expected));
  }
}

TEST_F(PlatformDc, TheNullBrushPaintsNothing) {
  Canvas canvas(4, 2);
  // Stock objects come back as the general object type, hence the cast. They belong to the
  // platform, so this brush is not wrapped in OwnedBrush.
  auto* none = static_cast<plat::Brush*>(plat::get_stock_object(plat::Stock::null_brush));
  EXPECT_TRUE(plat::fill_rect(canvas.dc(), {0, 0, 4, 2}, none));
  // With an empty legend, a pixel of any colour but 0 would appear as '?'.
  EXPECT_EQ(canvas.picture({}), "....\n....\n");
}

// --- pattern brushes -----------------------------------------------------------------

// A staircase that differs left to right and top to bottom, so a mirrored or shifted
// pattern shows. Bit 7 is column 0; the last row breaks the stairs.
constexpr std::uint8_t stairs[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0x7F};

plat::Brush* stairs_brush() {
  std::uint8_t bits[16];  // 8 rows of 16 bits
  for (int r = 0; r < 8; ++r) {
    // Each pattern row needs one byte but takes two, so row r starts at byte 2 * r and its second
    // byte is padding to the right of the eight columns.
    bits[2 * r] = stairs[r];
    bits[2 * r + 1] = 0;
  }
  plat::Bitmap* bitmap = plat::create_bitmap(8, 8, 1, 1, bits);
  plat::Brush* brush = plat::create_pattern_brush(bitmap);
  plat::delete_object(bitmap);  // the brush keeps its own copy of the pattern
  // The caller owns the brush; both tests that use it wrap it in OwnedBrush.
  return brush;
}

TEST_F(PlatformDc, APatternIsAlignedToTheDeviceOriginWithZeroBitsInTheTextColour) {
  OwnedBrush brush(stairs_brush());
  const plat::Colour text = plat::rgb(200, 0, 0), back = plat::rgb(0, 0, 200);
  const Legend legend{{text, 'T'}, {back, 'B'}};
  // Both sides are longer than 8, so the pattern has to repeat across and down.
  Canvas canvas(12, 10);
  plat::set_text_color(canvas.dc(), text);
  plat::set_bk_color(canvas.dc(), back);
  // The corner (3, 2) is not a multiple of 8 on purpose. Pixel (3, 2) takes row 2 of the pattern,
  // 0xE0 or 11100000, at column 3: a zero bit, so 'T'. A pattern started at the rectangle's corner
  // would take row 0, column 0 there, a set bit, and give 'B'. Pixel (8, 2) wraps to column 0 and
  // gives 'B'.
  ASSERT_TRUE(plat::fill_rect(canvas.dc(), {3, 2, 12, 10}, brush.brush));
  EXPECT_EQ(canvas.picture(legend), joined({
                                        "............",
                                        "............",
                                        "...TTTTTBBBT",
                                        "...BTTTTBBBB",
                                        "...BBTTTBBBB",
                                        "...BBBTTBBBB",
                                        "...BBBBTBBBB",
                                        "...BBBBBTBBB",
                                        "...TTTTTBTTT",
                                        "...TTTTTBBTT",
                                    }));
  // Fills that meet join without a seam: pieces give what one fill gives.
  Canvas whole(12, 10), pieces(12, 10);
  // The colours belong to the context, not to the brush, so each canvas has to be given them.
  for (Canvas* c : {&whole, &pieces}) {
    plat::set_text_color(c->dc(), text);
    plat::set_bk_color(c->dc(), back);
  }
  plat::fill_rect(whole.dc(), {0, 0, 12, 10}, brush.brush);
  // The four pieces tile the canvas without overlapping. They meet at columns 5 and 1 and at row
  // 3, none of them a multiple of 8, so a pattern that restarted with each piece would show at the
  // joins.
  plat::fill_rect(pieces.dc(), {0, 0, 5, 3}, brush.brush);
  plat::fill_rect(pieces.dc(), {5, 0, 12, 3}, brush.brush);
  plat::fill_rect(pieces.dc(), {0, 3, 1, 10}, brush.brush);
  plat::fill_rect(pieces.dc(), {1, 3, 12, 10}, brush.brush);
  EXPECT_EQ(pieces.picture(legend), whole.picture(legend));
}

TEST_F(PlatformDc, APatternTakesTheContextsColoursWhenItIsDrawn) {
  OwnedBrush brush(stairs_brush());
  Canvas canvas(8, 1);
  plat::set_text_color(canvas.dc(), plat::rgb(1, 1, 1));
  plat::set_bk_color(canvas.dc(), plat::rgb(2, 2, 2));
  // One row of canvas shows only the pattern's first row, 0x80: column 0 is set and takes the
  // background colour, the other seven take the text colour. With this legend the picture reads as
  // the bits themselves.
  plat::fill_rect(canvas.dc(), {0, 0, 8, 1}, brush.brush);
  EXPECT_EQ(canvas.picture({{plat::rgb(1, 1, 1), '0'}, {plat::rgb(2, 2, 2), '1'}}),
            "10000000\n");
  // Palette-index colours through the palette selected now.
  plat::set_text_color(canvas.dc(), plat::palette_index(13));  // default palette: red
  plat::set_bk_color(canvas.dc(), plat::palette_index(16));    // blue
  // The same brush goes over the same pixels again. Column 0 must turn blue and the rest red,
  // which fails if the brush kept the colours of its first use, or if the context kept a colour
  // resolved through some other palette than the one selected.
  plat::fill_rect(canvas.dc(), {0, 0, 8, 1}, brush.brush);
  EXPECT_EQ(canvas.picture({{plat::rgb(255, 0, 0), 'r'}, {plat::rgb(0, 0, 255), 'b'}}),
            "brrrrrrr\n");
}

// --- palette-index colours -----------------------------------------------------------

struct ColourCase {
  const char* name;
  plat::Colour colour;
  // What the bitmap must hold after a fill with the colour: always a direct colour, since the
  // index is resolved before the pixel is written.
  std::uint32_t pixel;
};

TEST_F(PlatformDc, APaletteIndexColourMeansThatEntryOfTheSelectedPalette) {
  plat::LogPalette block;
  block.count = 5;
  // An entry is red, green, blue and flags. With pc_explicit the first number is no longer red but
  // the index of a system palette entry.
  block.entries[0] = {1, 2, 3, 0};
  block.entries[1] = {40, 50, 60, 0};
  block.entries[2] = {70, 80, 90, plat::pc_nocollapse};
  block.entries[3] = {5, 0, 0, plat::pc_explicit};    // system entry 5
  block.entries[4] = {247, 0, 0, plat::pc_explicit};  // system entry 247
  plat::Palette* palette = plat::create_palette(&block);
  ASSERT_NE(palette, nullptr);
  // Only entry 2 changes between the two creations, so the palettes differ there alone. That the
  // first one still gives (70, 80, 90) further down shows that it does not follow later changes to
  // the block.
  block.entries[2] = {7, 7, 7, 0};
  plat::Palette* other = plat::create_palette(&block);

  // With five entries the valid indices are 0 to 4, so index 5 is the first one past the end and
  // falls back to entry 0, (1, 2, 3). The explicit entries must not come out as (5, 0, 0) or (247,
  // 0, 0).
  const ColourCase own[] = {
      {"entry 1", plat::palette_index(1), plat::rgb(40, 50, 60)},
      {"entry 2", plat::palette_index(2), plat::rgb(70, 80, 90)},
      {"an explicit entry names the system palette's", plat::palette_index(3),
       plat::rgb(128, 0, 128)},
      {"its top ten colours too", plat::palette_index(4), plat::rgb(160, 160, 164)},
      {"past the end: entry 0", plat::palette_index(5), plat::rgb(1, 2, 3)},
      {"a direct colour ignores the palette", plat::rgb(9, 8, 7), plat::rgb(9, 8, 7)},
  };
  Canvas canvas(1, 1);
  // Each call makes, uses and deletes its own brush. The return type is deduced as a plain value,
  // not the reference that at() gives, so a later fill cannot change a result already returned.
  auto paint = [&](plat::Colour colour) {
    OwnedBrush brush(plat::create_solid_brush(colour));
    plat::fill_rect(canvas.dc(), {0, 0, 1, 1}, brush.brush);
    return canvas.at(0, 0);
  };
  // A new context holds the default palette: the twenty static colours.
  EXPECT_EQ(paint(plat::palette_index(13)), plat::rgb(255, 0, 0));
  EXPECT_EQ(paint(plat::palette_index(19)), plat::rgb(255, 255, 255));

  // select_palette returns the palette it replaces, so null here would mean that the selection was
  // refused and the cases below would test the wrong palette.
  ASSERT_NE(plat::select_palette(canvas.dc(), palette, false), nullptr);
  for (const ColourCase& c : own) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(paint(c.colour), c.pixel);
  }
  // The same brush, drawn after another palette is selected, takes that palette's entry.
  OwnedBrush two(plat::create_solid_brush(plat::palette_index(2)));
  plat::fill_rect(canvas.dc(), {0, 0, 1, 1}, two.brush);
  EXPECT_EQ(canvas.at(0, 0), plat::rgb(70, 80, 90));
  // The return value proves that the first palette was selected until now; from here on it is in
  // use nowhere and could be deleted.
  EXPECT_EQ(plat::select_palette(canvas.dc(), other, false), palette);
  plat::fill_rect(canvas.dc(), {0, 0, 1, 1}, two.brush);
  EXPECT_EQ(canvas.at(0, 0), plat::rgb(7, 7, 7));
  // resolve_colour gives the same answer as the fill without drawing anything.
  EXPECT_EQ(plat::resolve_colour(canvas.dc(), plat::palette_index(2)), plat::rgb(7, 7, 7));

  // The context must let go of the second palette before it can be deleted, because a selected
  // palette is refused by delete_object. The stock palette takes its place.
  plat::select_palette(canvas.dc(),
                       static_cast<plat::Palette*>(plat::get_stock_object(plat::Stock::default_palette)),
                       false);
  EXPECT_TRUE(plat::delete_object(palette));
  EXPECT_TRUE(plat::delete_object(other));
}

// --- block copy ----------------------------------------------------------------------

struct CopyCase {
  const char* name;
  // The target corner, the size, then the source corner. Source pixel (sx + i, sy + j) lands on (x
  // + i, y + j).
  int x, y, width, height, sx, sy;
  Rows expected;  // the 6 by 5 target
};

// Every pixel has a letter of its own, so a copy that is shifted, mirrored or taken from the wrong
// row cannot look right.
const Rows source_letters = {"abcd", "efgh", "ijkl"};

TEST_F(PlatformDc, BitBltCopiesOnlyWhereSourceAndTargetOverlap) {
  const Rows nothing = {"......", "......", "......", "......", "......"};
  // With the target at (-1, -2), source pixel (1, 2), 'j', lands on (0, 0) and the first two rows
  // fall off the top. With the source at (-2, -1), 'a' lands on (2, 1), and target pixels without
  // a source pixel keep their value. The offsets of minus a thousand million cancel out, so the
  // copy is unshifted. At INT_MAX, x plus width no longer fits an int, nor does the distance from
  // an INT_MIN source to an INT_MAX target.
  const CopyCase cases[] = {
      {"all of it", 1, 1, 4, 3, 0, 0, {"......", ".abcd.", ".efgh.", ".ijkl.", "......"}},
      {"part of it", 2, 0, 2, 2, 1, 1, {"..fg..", "..jk..", "......", "......", "......"}},
      {"negative target offsets", -1, -2, 4, 3, 0, 0,
       {"jkl...", "......", "......", "......", "......"}},
      {"negative source offsets", 0, 0, 4, 3, -2, -1,
       {"......", "..ab..", "..ef..", "......", "......"}},
      {"clipped by the target's right and bottom", 4, 3, 4, 3, 0, 0,
       {"......", "......", "......", "....ab", "....ef"}},
      {"huge sizes", 2, 1, INT_MAX, INT_MAX, 1, 1,
       {"......", "..fgh.", "..jkl.", "......", "......"}},
      {"huge offsets that overlap", -1000000000, -1000000000, INT_MAX, INT_MAX, -1000000000,
       -1000000000, {"abcd..", "efgh..", "ijkl..", "......", "......"}},
      {"target at INT_MIN", INT_MIN, INT_MIN, 4, 3, 0, 0, nothing},
      {"target at INT_MAX", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, nothing},
      {"source at INT_MIN", 0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN, nothing},
      {"source at INT_MAX", 0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX, nothing},
      {"INT_MIN target, INT_MAX source", INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
       nothing},
      {"INT_MAX target, INT_MIN source", INT_MAX, 0, INT_MAX, 3, INT_MIN, 0, nothing},
      {"zero width", 0, 0, 0, 3, 0, 0, nothing},
      {"negative height", 0, 0, 4, -3, 0, 0, nothing},
      {"INT_MIN sizes", 0, 0, INT_MIN, INT_MIN, 0, 0, nothing},
  };
  // One source serves all cases, which is sound only because each round also checks that the copy
  // left it unchanged.
  Canvas source(4, 3);
  source.draw(source_letters);
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas target(6, 5);
    // A copy with nothing to do, even one with a zero or negative size, still returns true.
    EXPECT_TRUE(plat::bit_blt(target.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sx, c.sy));
    EXPECT_EQ(target.letters(), joined(c.expected));
    EXPECT_EQ(source.letters(), joined(source_letters));
  }
}

TEST_F(PlatformDc, BitBltWithinOneBitmapCopiesAsIfThroughABuffer) {
  struct Shift {
    const char* name;
    int x, y, width, height, sx, sy;
    Rows expected;
  };
  // Each direction goes wrong with a different careless order. For "down", copying rows from the
  // top would put "abcd" in row 1 and then copy it on into row 2, where "efgh" is expected. For
  // "right", going pixel by pixel from the left would turn "abcd" into "aaaa" instead of "aabc".
  // "up" and "left" catch the opposite orders.
  const Shift cases[] = {
      {"down", 0, 1, 4, 2, 0, 0, {"abcd", "abcd", "efgh"}},
      {"up", 0, 0, 4, 2, 0, 1, {"efgh", "ijkl", "ijkl"}},
      {"right", 1, 0, 3, 3, 0, 0, {"aabc", "eefg", "iijk"}},
      {"left", 0, 0, 3, 3, 1, 0, {"bcdd", "fghh", "jkll"}},
      {"down and right", 1, 1, 3, 2, 0, 0, {"abcd", "eabc", "iefg"}},
  };
  for (const Shift& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy changes its own source, so every case needs the letters drawn afresh.
    Canvas canvas(4, 3);
    canvas.draw(source_letters);
    plat::bit_blt(canvas.dc(), c.x, c.y, c.width, c.height, canvas.dc(), c.sx, c.sy);
    EXPECT_EQ(canvas.letters(), joined(c.expected));
  }
}

TEST_F(PlatformDc, BitBltRefusesMissingContextsAndOtherOperations) {
  Canvas a(2, 2), b(2, 2);
  EXPECT_FALSE(plat::bit_blt(nullptr, 0, 0, 2, 2, b.dc(), 0, 0));
  EXPECT_FALSE(plat::bit_blt(a.dc(), 0, 0, 2, 2, nullptr, 0, 0));
  // Both contexts are given here, so only the operation code can be at fault, and the error is
  // invalid_argument rather than invalid_handle.
  EXPECT_FALSE(plat::bit_blt(a.dc(), 0, 0, 2, 2, b.dc(), 0, 0, static_cast<plat::Rop>(0x00EE0086)));
  EXPECT_EQ(plat::last_error(), plat::Error::invalid_argument);
}

// Every call on a null context fails alike: its failure value, and invalid_handle in
// last_error.
TEST_F(PlatformDc, EveryCallOnANullContextFailsWithInvalidHandle) {
  using plat::Error;
  const plat::Rect rect{0, 0, 1, 1};
  const plat::Point points[2] = {{0, 0}, {1, 1}};
  struct Call {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing; what they need comes
    // in as arguments. Each one compares with its own call's failure value, be it false, 0 or
    // invalid_colour, and returns true if the call failed as it should.
    bool (*failed)(const plat::Rect&, const plat::Point*);
  };
  const Call calls[] = {
      {"delete_dc", [](auto&, auto) { return !plat::delete_dc(nullptr); }},
      {"get_device_caps",
       [](auto&, auto) { return plat::get_device_caps(nullptr, plat::DeviceCap::horz_res) == 0; }},
      {"set_text_color",
       [](auto&, auto) { return plat::set_text_color(nullptr, 0) == plat::invalid_colour; }},
      {"set_bk_color",
       [](auto&, auto) { return plat::set_bk_color(nullptr, 0) == plat::invalid_colour; }},
      {"realize_palette", [](auto&, auto) { return plat::realize_palette(nullptr) == 0; }},
      {"update_colors", [](auto&, auto) { return !plat::update_colors(nullptr); }},
      {"fill_rect", [](auto& r, auto) { return !plat::fill_rect(nullptr, r, nullptr); }},
      {"polyline", [](auto&, auto p) { return !plat::polyline(nullptr, p, 2); }},
      {"ellipse", [](auto&, auto) { return !plat::ellipse(nullptr, 0, 0, 4, 4); }},
      {"text_out", [](auto&, auto) { return !plat::text_out(nullptr, 0, 0, "a", 1); }},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    // The error is cleared before each call; otherwise the invalid_handle left by the previous one
    // would satisfy the check for a call that sets no error.
    plat::set_last_error(Error::none);
    EXPECT_TRUE(call.failed(rect, points));
    EXPECT_EQ(plat::last_error(), Error::invalid_handle);
  }
}

// A bitmap lives in one memory context at a time; the one-pixel bitmap that each
// starts with goes back into any of them, however many hold it already.
TEST_F(PlatformDc, ABitmapLivesInOneContextAndTheFirstBitmapInAny) {
  // The three contexts start with the same shared bitmap. The steps below move a and b between two
  // of them, while the third holds the shared one throughout to show that this does not block its
  // return.
  plat::Dc* one = plat::create_compatible_dc(nullptr);
  plat::Dc* two = plat::create_compatible_dc(nullptr);
  plat::Dc* three = plat::create_compatible_dc(nullptr);  // holds its first bitmap still
  plat::Bitmap* a = plat::create_compatible_bitmap(one, 4, 4);
  plat::Bitmap* b = plat::create_compatible_bitmap(one, 4, 4);
  plat::Object* first = plat::select_object(one, a);
  ASSERT_NE(first, nullptr);
  // The second context hands back the very object that the first one did, so the starting bitmap
  // is one object and not one per context.
  ASSERT_EQ(plat::select_object(two, b), first);
  EXPECT_EQ(plat::select_object(two, a), nullptr);  // a is the first context's
  // The two swap their bitmaps through the first one.
  EXPECT_EQ(plat::select_object(one, first), a);
  // This was refused a moment ago and works now because the first context has let go of a. The
  // refusal changed nothing: the second context still held b, which comes back here and is then
  // free for the first.
  EXPECT_EQ(plat::select_object(two, a), b);
  EXPECT_EQ(plat::select_object(one, b), first);
  // At this point a and b are each selected again, so the contexts have to go before the bitmaps
  // can be deleted.
  plat::delete_dc(one);
  plat::delete_dc(two);
  plat::delete_dc(three);
  EXPECT_TRUE(plat::delete_object(a));
  EXPECT_TRUE(plat::delete_object(b));
}

// --- device caps and counters --------------------------------------------------------

TEST_F(PlatformDc, DeviceCapsGiveTheScreen) {
  // The bitmap is 1 by 1, so the figures below can only come from the screen size set in SetUp and
  // not from what is selected.
  Canvas canvas(1, 1);
  EXPECT_EQ(plat::get_device_caps(canvas.dc(), plat::DeviceCap::horz_res), 320);
  EXPECT_EQ(plat::get_device_caps(canvas.dc(), plat::DeviceCap::vert_res), 200);
  EXPECT_EQ(plat::get_device_caps(canvas.dc(), plat::DeviceCap::bits_pixel), 32);
}

TEST_F(PlatformDc, CountersRecordWhatIsCreatedSelectedAndDeleted) {
  using K = plat::ObjectKind;
  // The counters are running totals that other tests in the same process add to, so this test
  // keeps a copy and looks only at differences.
  const plat::Counters before = plat::counters();
  // The argument is a pointer to a member, which lets one lambda serve every plain counter; the
  // three below read the counters kept per kind of object.
  auto delta = [&](long plat::Counters::*field) { return plat::counters().*field - before.*field; };
  auto created = [&](K k) { return plat::counters().created_of(k) - before.created_of(k); };
  auto selected = [&](K k) { return plat::counters().selected_of(k) - before.selected_of(k); };
  auto deleted = [&](K k) { return plat::counters().deleted_of(k) - before.deleted_of(k); };

  plat::Dc* dc = plat::create_compatible_dc(nullptr);
  plat::Dc* other = plat::create_compatible_dc(dc);
  plat::Bitmap* bitmap = plat::create_compatible_bitmap(dc, 4, 4);
  plat::Brush* red = plat::create_solid_brush(plat::rgb(255, 0, 0));
  plat::Brush* blue = plat::create_solid_brush(plat::rgb(0, 0, 255));
  plat::Pen* pen = plat::create_pen(plat::Pen::Style::solid, 3, plat::rgb(0, 255, 0));
  plat::LogPalette block;
  block.count = 1;
  plat::Palette* palette = plat::create_palette(&block);
  EXPECT_EQ(delta(&plat::Counters::created_dcs), 2);
  // Only the bitmap made explicitly counts; the starting bitmap of the two new contexts adds
  // nothing.
  EXPECT_EQ(created(K::bitmap), 1);
  EXPECT_EQ(created(K::brush), 2);
  EXPECT_EQ(created(K::pen), 1);
  EXPECT_EQ(created(K::palette), 1);

  // Selecting returns what the context held before.
  auto* white = plat::get_stock_object(plat::Stock::white_brush);
  // A new context holds the white stock brush, and the chain goes on from there: red replaces
  // white, blue replaces red. In the end blue is in use and red is free, on which the deletions
  // below depend.
  EXPECT_EQ(plat::select_object(dc, red), white);
  EXPECT_EQ(plat::select_object(dc, blue), red);
  EXPECT_NE(plat::select_object(dc, pen), nullptr);
  EXPECT_NE(plat::select_object(dc, bitmap), nullptr);
  EXPECT_EQ(plat::select_object(other, bitmap), nullptr);  // a bitmap lives in one context
  EXPECT_EQ(selected(K::brush), 2);
  EXPECT_EQ(selected(K::pen), 1);
  // Two selections were tried, but the refused one is not counted.
  EXPECT_EQ(selected(K::bitmap), 1);

  plat::set_text_color(dc, plat::rgb(1, 2, 3));
  // The same colour again still counts: the counter records calls, not changes.
  plat::set_text_color(dc, plat::rgb(1, 2, 3));
  plat::set_bk_color(dc, 0);
  plat::set_text_align(dc, plat::ta_center | plat::ta_baseline);
  plat::select_palette(dc, palette, false);
  plat::realize_palette(dc);
  EXPECT_EQ(delta(&plat::Counters::text_colour_sets), 2);
  EXPECT_EQ(delta(&plat::Counters::background_colour_sets), 1);
  EXPECT_EQ(delta(&plat::Counters::text_align_sets), 1);
  EXPECT_EQ(delta(&plat::Counters::palette_selects), 1);
  EXPECT_EQ(delta(&plat::Counters::palette_realisations), 1);

  // Objects in use cannot go; stock objects are never deleted (nor counted).
  EXPECT_FALSE(plat::delete_object(blue));
  EXPECT_FALSE(plat::delete_object(bitmap));
  EXPECT_FALSE(plat::delete_object(palette));
  // Deleting a stock object reports success but does nothing, so the count of deleted brushes
  // below is 1, for red alone.
  EXPECT_TRUE(plat::delete_object(white));
  EXPECT_TRUE(plat::delete_object(red));  // no longer selected
  EXPECT_EQ(deleted(K::brush), 1);
  // The refused deletion of the bitmap must not be counted either.
  EXPECT_EQ(deleted(K::bitmap), 0);

  // Deleting the context releases what it had selected, so blue, the pen, the bitmap and the
  // palette, refused or in use until now, can all be deleted in the loop below.
  EXPECT_TRUE(plat::delete_dc(dc));
  EXPECT_TRUE(plat::delete_dc(other));
  EXPECT_EQ(delta(&plat::Counters::deleted_dcs), 2);
  // The list's type is spelled out because the four pointers have different types, from which none
  // could be deduced; each converts to the common object type.
  for (plat::Object* o : std::initializer_list<plat::Object*>{blue, pen, bitmap, palette})
    EXPECT_TRUE(plat::delete_object(o));
  // Red and blue make two; the white stock brush is still left out.
  EXPECT_EQ(deleted(K::brush), 2);
  EXPECT_EQ(deleted(K::pen), 1);
  EXPECT_EQ(deleted(K::bitmap), 1);
  EXPECT_EQ(deleted(K::palette), 1);
}

}  // namespace
