// Live palette entries through the platform's API: a bitmap bound to a palette's entries
// keeps the entry of what is drawn in them, animating the palette recolours exactly
// those pixels (and the window that shows the bitmap), exclusive-or and block copies
// work on entries, and an unbound bitmap is as it always was.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "headless_script.h"
#include "internal.h"  // the backend's surface, to see what the window shows
#include "platform/draw.h"
#include "platform/images.h"
#include "platform/platform.h"

namespace {

using plat::Colour;
using plat::PaletteEntry;
using plat::Rect;
using Rows = std::vector<std::string>;

constexpr std::uint8_t nc = plat::pc_nocollapse;

// A palette of 24 entries: 0..7 unused (grey), 8..23 the sixteen bound below, of which
// entry 8 + k has red 16 k + 1, except entry 8 + 9, which has entry 8 + 1's colour.
plat::Palette* make_palette() {
  plat::LogPalette block;
  block.count = 24;
  for (int i = 0; i < 24; ++i) {
    const int k = i - 8 == 9 ? 1 : i - 8;
    block.entries[i] = i < 8 ? PaletteEntry{99, 99, 99, nc}
                             : PaletteEntry{static_cast<std::uint8_t>(16 * k + 1), 0, 0, nc};
  }
  return plat::create_palette(&block);
}
constexpr unsigned first = 8;
Colour entry(int k) { return plat::palette_index(first + static_cast<unsigned>(k)); }

// A memory context holding a bitmap of its own and the palette, the bitmap bound to
// entries 8..23 (or not); everything goes at the end of the scope.
class Page {
 public:
  Page(int width, int height, plat::Palette* palette, bool bound = true)
      : dc_(plat::create_compatible_dc(nullptr)),
        bitmap_(plat::create_compatible_bitmap(dc_, width, height)),
        palette_(palette) {
    plat::select_object(dc_, bitmap_);
    old_palette_ = plat::select_palette(dc_, palette, false);
    if (bound) {
      EXPECT_TRUE(plat::bind_palette(bitmap_, palette, first, 16));
    }
  }
  ~Page() {
    plat::select_palette(dc_, old_palette_, false);
    plat::delete_dc(dc_);
    if (bitmap_ != nullptr) plat::delete_object(bitmap_);
    for (plat::Object* o : objects_) plat::delete_object(o);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  plat::Dc* dc() const { return dc_; }
  plat::Bitmap* bitmap() const { return bitmap_; }
  void forget_bitmap() { bitmap_ = nullptr; }

  void fill(const Rect& r, Colour c) {
    plat::Brush* brush = plat::create_solid_brush(c);
    objects_.push_back(brush);
    plat::fill_rect(dc_, r, brush);
  }
  // One character per pixel: the entry read back (k as a hexadecimal digit for entry
  // 8 + k), '.' a direct black, '*' another direct colour, '?' a pixel whose colour is
  // not its entry's.
  std::string map() const {
    std::string s;
    for (int y = 0; y < bitmap_->height; ++y) {
      for (int x = 0; x < bitmap_->width; ++x) {
        const Colour c = plat::get_pixel_colour(dc_, x, y);
        const Colour colour = plat::get_pixel(dc_, x, y);
        if (plat::is_palette_index(c)) {
          const unsigned e = c & 0xFFFFu;
          s += colour != plat::resolve_colour(dc_, c) ? '?' : "0123456789abcdef"[e - first];
        } else {
          s += c != colour ? '?' : c == 0 ? '.' : '*';
        }
      }
      s += '\n';
    }
    return s;
  }

 private:
  plat::Dc* dc_;
  plat::Bitmap* bitmap_;
  plat::Palette* palette_;
  plat::Palette* old_palette_ = nullptr;
  std::vector<plat::Object*> objects_;
};

std::string lines(const Rows& rows) {
  std::string s;
  for (const std::string& r : rows) s += r + "\n";
  return s;
}

class LivePalette : public ::testing::Test {
 protected:
  void SetUp() override {
    // Memory contexts need no backend; the window's test points it at a script.
    ::setenv("BGI_BACKEND", "headless", 1);
    palette_ = make_palette();
    ASSERT_NE(palette_, nullptr);
  }
  void TearDown() override {
    if (palette_ != nullptr) {
      EXPECT_TRUE(plat::delete_object(palette_));
    }
  }
  plat::Palette* palette_ = nullptr;
};

TEST_F(LivePalette, BindingFailsForWhatCannotBeBoundAndChangesNothing) {
  auto* stock = static_cast<plat::Palette*>(plat::get_stock_object(plat::Stock::default_palette));
  plat::Bitmap* bitmap = plat::create_bitmap(4, 1, 1, 32, nullptr);
  plat::Bitmap* mono = plat::create_bitmap(8, 1, 1, 1, nullptr);
  struct Case {
    const char* name;
    plat::Bitmap* bitmap;
    plat::Palette* palette;
    unsigned first, count;
    plat::Error error;
  };
  const Case cases[] = {
      {"a null bitmap", nullptr, palette_, 8, 16, plat::Error::invalid_handle},
      {"a 1-bit bitmap", mono, palette_, 8, 16, plat::Error::invalid_handle},
      {"a stock palette", bitmap, stock, 0, 16, plat::Error::invalid_handle},
      {"no entries", bitmap, palette_, 8, 0, plat::Error::invalid_argument},
      {"a count that is no power of two", bitmap, palette_, 8, 12, plat::Error::invalid_argument},
      {"more than 128 entries", bitmap, palette_, 0, 256, plat::Error::invalid_argument},
      {"a range past the end", bitmap, palette_, 16, 16, plat::Error::invalid_argument},
      {"a start past the end", bitmap, palette_, 24, 1, plat::Error::invalid_argument},
      {"a range that wraps", bitmap, palette_, UINT_MAX, 2, plat::Error::invalid_argument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::set_last_error(plat::Error::none);
    EXPECT_FALSE(plat::bind_palette(c.bitmap, c.palette, c.first, c.count));
    EXPECT_EQ(plat::last_error(), c.error);
    EXPECT_EQ(bitmap->bound, nullptr);
    EXPECT_TRUE(palette_->bound_bitmaps.empty());
  }
  // Letting go of a bitmap that is not bound does nothing, and succeeds.
  EXPECT_TRUE(plat::bind_palette(bitmap, nullptr, 0, 0));
  EXPECT_TRUE(plat::delete_object(bitmap));
  EXPECT_TRUE(plat::delete_object(mono));
}

// Every kind of drawing through the context keeps the entry it drew in: fills (solid and
// a pattern's two colours), figures, pixels, flood fills; a direct colour stays direct.
TEST_F(LivePalette, WhatIsDrawnInABoundEntryKeepsItsEntry) {
  Page page(8, 6, palette_);
  page.fill({0, 0, 8, 6}, entry(0));
  plat::Pen* pen = plat::create_pen(plat::Pen::Style::solid, 1, entry(2));
  plat::Object* old_pen = plat::select_object(page.dc(), pen);
  const plat::Point line[] = {{0, 0}, {7, 0}};
  plat::polyline(page.dc(), line, 2);
  plat::set_pixel(page.dc(), 7, 0, entry(3));
  plat::set_pixel(page.dc(), 7, 1, plat::rgb(1, 2, 3));
  // A pattern's 0 bits in the text colour, its 1 bits in the background colour.
  const std::uint8_t bits[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0,
                                 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  plat::Bitmap* pattern = plat::create_bitmap(8, 8, 1, 1, bits);
  plat::Brush* checks = plat::create_pattern_brush(pattern);
  plat::set_text_color(page.dc(), entry(4));
  plat::set_bk_color(page.dc(), entry(5));
  plat::fill_rect(page.dc(), {0, 1, 4, 3}, checks);
  // An ellipse with the pen and a solid inside; a flood fill bounded by entry 2.
  plat::Brush* inside = plat::create_solid_brush(entry(6));
  plat::Object* old_brush = plat::select_object(page.dc(), inside);
  plat::ellipse(page.dc(), 4, 2, 8, 5);
  const plat::Point wall[] = {{0, 5}, {4, 5}};
  plat::polyline(page.dc(), wall, 2);
  plat::Brush* flood = plat::create_solid_brush(entry(7));
  plat::select_object(page.dc(), flood);
  const Rect below{0, 3, 8, 6};
  plat::ext_flood_fill(page.dc(), 0, 3, entry(2), plat::FloodType::border, &below);
  EXPECT_EQ(page.map(), lines({"22222223",  //
                               "4545000*",  //
                               "54540220",  //
                               "77772662",  //
                               "77777227",  //
                               "22227777"}));
  plat::select_object(page.dc(), old_brush);
  plat::select_object(page.dc(), old_pen);
  for (plat::Object* o : {static_cast<plat::Object*>(pen), static_cast<plat::Object*>(checks),
                          static_cast<plat::Object*>(pattern), static_cast<plat::Object*>(inside),
                          static_cast<plat::Object*>(flood)})
    EXPECT_TRUE(plat::delete_object(o));
}

struct AnimateCase {
  const char* name;
  unsigned start;
  std::vector<PaletteEntry> entries;
  Rows expected;  // '#' for a pixel now of the new colour (0, 255, 0)
};

// Entry 8 + 1 and 8 + 9 share a colour, and a direct colour has it too: animating entry
// 8 + 1 recolours the pixels drawn in it and no others; animating several entries
// recolours each one's pixels; a bitmap that is not bound keeps its pixels.
TEST_F(LivePalette, AnimatingRecoloursExactlyThePixelsOfTheEntriesItChanges) {
  const PaletteEntry green{0, 255, 0, nc};
  const AnimateCase cases[] = {
      {"one entry", first + 1, {green}, {"#9*2", "3#9*"}},
      {"three entries", first + 1, {green, green, green}, {"#9*#", "##9*"}},
      {"entries outside the bound range", 2, {green, green}, {"19*2", "319*"}},
  };
  for (const AnimateCase& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Palette* palette = make_palette();
    {
      Page page(4, 2, palette), plain(4, 2, palette, false);
      for (Page* p : {&page, &plain}) {
        p->fill({0, 0, 1, 1}, entry(1));
        p->fill({1, 0, 2, 1}, entry(9));
        p->fill({2, 0, 3, 1}, plat::rgb(17, 0, 0));  // entry 8 + 1's colour, direct
        p->fill({3, 0, 4, 1}, entry(2));
        p->fill({0, 1, 1, 2}, entry(3));
        p->fill({1, 1, 2, 2}, entry(1));
        p->fill({2, 1, 3, 2}, entry(9));
        p->fill({3, 1, 4, 2}, plat::rgb(17, 0, 0));
      }
      const plat::Pixels before = plain.bitmap()->pixels;
      const long animations = plat::counters().palette_animations;
      ASSERT_EQ(plat::animate_palette(palette, c.start, static_cast<unsigned>(c.entries.size()),
                                      c.entries.data()),
                c.entries.size());
      EXPECT_EQ(plat::counters().palette_animations, animations + 1);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
          const bool green = plat::get_pixel(page.dc(), x, y) == plat::rgb(0, 255, 0);
          EXPECT_EQ(green, c.expected[y][x] == '#') << x << "," << y;
        }
      // Every pixel keeps its entry, and an entry's pixels have its colour.
      EXPECT_EQ(page.map(), lines({"19*2", "319*"}));
      EXPECT_EQ(plain.bitmap()->pixels, before) << "an unbound bitmap is not recoloured";
    }
    EXPECT_TRUE(plat::delete_object(palette));
  }
}

// Only a context that holds the bitmap's palette draws entries into it: through another
// palette an entry is a direct colour; so is an entry outside the bound range.
TEST_F(LivePalette, EntriesOfAnotherPaletteOrOutsideTheRangeAreDirectColours) {
  Page page(3, 1, palette_);
  plat::Palette* other = make_palette();
  page.fill({0, 0, 1, 1}, entry(1));
  page.fill({1, 0, 2, 1}, plat::palette_index(2));  // entry 2: not bound
  plat::Palette* held = plat::select_palette(page.dc(), other, false);
  page.fill({2, 0, 3, 1}, entry(1));
  plat::select_palette(page.dc(), held, false);
  EXPECT_EQ(page.map(), "1**\n");
  EXPECT_EQ(plat::get_pixel(page.dc(), 1, 0), plat::rgb(99, 99, 99));
  EXPECT_TRUE(plat::delete_object(other));
}

// Entries replaced without animation: what was drawn in them keeps its colours (as
// direct colours); what is drawn next takes the new entries, with their entries.
TEST_F(LivePalette, ReplacedEntriesLeaveWhatWasDrawnInThem) {
  Page page(3, 1, palette_);
  page.fill({0, 0, 2, 1}, entry(1));
  page.fill({2, 0, 3, 1}, entry(2));
  const PaletteEntry blue{0, 0, 255, nc};
  ASSERT_EQ(plat::set_palette_entries(palette_, first + 1, 1, &blue), 1u);
  page.fill({1, 0, 2, 1}, entry(1));
  EXPECT_EQ(page.map(), "*12\n");
  EXPECT_EQ(plat::get_pixel(page.dc(), 0, 0), plat::rgb(17, 0, 0));
  EXPECT_EQ(plat::get_pixel(page.dc(), 1, 0), plat::rgb(0, 0, 255));
  const PaletteEntry green{0, 255, 0, nc};
  plat::animate_palette(palette_, first + 1, 1, &green);
  EXPECT_EQ(plat::get_pixel(page.dc(), 0, 0), plat::rgb(17, 0, 0));
  EXPECT_EQ(plat::get_pixel(page.dc(), 1, 0), plat::rgb(0, 255, 0));
}

// Exclusive-or through a context works on entries: entry 8 + 4 with 8 + 2 gives 8 + 6,
// and the same figure again gives 8 + 4 back; over a direct colour, the colours.
TEST_F(LivePalette, ExclusiveOrWorksOnEntries) {
  Page page(4, 2, palette_);
  page.fill({0, 0, 4, 1}, entry(4));
  page.fill({0, 1, 4, 2}, plat::rgb(1, 1, 1));
  plat::Pen* pen = plat::create_pen(plat::Pen::Style::solid, 1, entry(2));
  plat::Object* old = plat::select_object(page.dc(), pen);
  plat::set_rop2(page.dc(), plat::Rop2::xor_pen);
  const plat::Point top[] = {{0, 0}, {3, 0}}, bottom[] = {{0, 1}, {4, 1}};
  plat::polyline(page.dc(), top, 2);
  plat::polyline(page.dc(), bottom, 2);
  EXPECT_EQ(page.map(), "6664\n****\n");
  EXPECT_EQ(plat::get_pixel(page.dc(), 0, 1), plat::rgb(1, 1, 1) ^ plat::rgb(33, 0, 0));
  plat::polyline(page.dc(), top, 2);
  EXPECT_EQ(page.map(), "4444\n****\n");
  plat::select_object(page.dc(), old);
  EXPECT_TRUE(plat::delete_object(pen));
}

// Block copies between bitmaps bound alike carry entries (and the copies are recoloured
// with the rest); into an unbound bitmap they are direct colours; a block read out of a
// bound bitmap and painted into one carries them too, in each block operation's index
// arithmetic.
TEST_F(LivePalette, BlocksCarryEntriesBetweenBitmapsBoundAlike) {
  Page page(4, 1, palette_), copy(4, 1, palette_), plain(4, 1, palette_, false);
  page.fill({0, 0, 2, 1}, entry(1));
  page.fill({2, 0, 3, 1}, entry(3));
  page.fill({3, 0, 4, 1}, plat::rgb(5, 5, 5));
  plat::bit_blt(copy.dc(), 0, 0, 4, 1, page.dc(), 0, 0);
  plat::bit_blt(plain.dc(), 0, 0, 4, 1, page.dc(), 0, 0);
  EXPECT_EQ(copy.map(), "113*\n");
  EXPECT_EQ(plain.map(), "****\n");
  EXPECT_EQ(plain.bitmap()->pixels[0], plat::rgb(17, 0, 0));

  std::uint32_t block[4];
  ASSERT_TRUE(plat::get_di_bits(page.dc(), 0, 0, 4, 1, block));
  const plat::DibPixels pixels{block, 4, 1, 4};
  copy.fill({0, 0, 4, 1}, entry(4));
  ASSERT_TRUE(plat::stretch_di_bits(copy.dc(), plat::WideRect{0, 0, 4, 1}, Rect{0, 0, 4, 1}, pixels,
                                    Rect{0, 0, 4, 1}, plat::Rop::srcinvert));
  EXPECT_EQ(copy.map(), "557*\n");
  ASSERT_TRUE(plat::stretch_di_bits(copy.dc(), plat::WideRect{0, 0, 4, 1}, Rect{0, 0, 4, 1}, pixels,
                                    Rect{0, 0, 4, 1}, plat::Rop::srccopy));
  EXPECT_EQ(copy.map(), "113*\n");

  const PaletteEntry green{0, 255, 0, nc};
  plat::animate_palette(palette_, first + 1, 1, &green);
  EXPECT_EQ(plat::get_pixel(copy.dc(), 1, 0), plat::rgb(0, 255, 0));
  EXPECT_EQ(plat::get_pixel(plain.dc(), 1, 0), plat::rgb(17, 0, 0));
}

// Binding again to another range or palette keeps the entries the new binding has (in
// their colours there); letting go, or deleting the palette, leaves direct colours of
// the same colours; a deleted bitmap leaves its palette's list.
TEST_F(LivePalette, BindingAgainKeepsTheEntriesTheNewBindingHas) {
  Page page(3, 1, palette_);
  page.fill({0, 0, 1, 1}, entry(1));
  page.fill({1, 0, 2, 1}, entry(5));
  page.fill({2, 0, 3, 1}, entry(12));
  ASSERT_TRUE(plat::bind_palette(page.bitmap(), palette_, first, 8));  // entries 8..15
  EXPECT_EQ(page.map(), "15*\n");
  EXPECT_EQ(plat::get_pixel(page.dc(), 2, 0), plat::rgb(193, 0, 0));

  plat::Palette* other = make_palette();
  const PaletteEntry green{0, 255, 0, nc};
  plat::set_palette_entries(other, first + 1, 1, &green);
  ASSERT_TRUE(plat::bind_palette(page.bitmap(), other, first, 8));
  EXPECT_TRUE(palette_->bound_bitmaps.empty());
  ASSERT_EQ(other->bound_bitmaps.size(), 1u);
  EXPECT_EQ(plat::get_pixel(page.dc(), 0, 0), plat::rgb(0, 255, 0)) << "the new palette's colour";
  // The context still holds the first palette: what it draws now is direct.
  page.fill({1, 0, 2, 1}, entry(5));
  EXPECT_EQ(plat::get_pixel_colour(page.dc(), 1, 0), plat::rgb(81, 0, 0));

  EXPECT_TRUE(plat::delete_object(other));  // lets the bitmap go
  EXPECT_EQ(page.bitmap()->bound, nullptr);
  EXPECT_EQ(plat::get_pixel_colour(page.dc(), 0, 0), plat::rgb(0, 255, 0));

  ASSERT_TRUE(plat::bind_palette(page.bitmap(), palette_, first, 16));
  page.fill({0, 0, 1, 1}, entry(1));
  ASSERT_TRUE(plat::bind_palette(page.bitmap(), nullptr, 0, 0));
  EXPECT_EQ(plat::get_pixel_colour(page.dc(), 0, 0), plat::rgb(17, 0, 0));
  EXPECT_TRUE(palette_->bound_bitmaps.empty());

  plat::Bitmap* loose = plat::create_bitmap(2, 2, 1, 32, nullptr);
  ASSERT_TRUE(plat::bind_palette(loose, palette_, first, 16));
  EXPECT_EQ(palette_->bound_bitmaps.size(), 1u);
  EXPECT_TRUE(plat::delete_object(loose));
  EXPECT_TRUE(palette_->bound_bitmaps.empty());
}

TEST_F(LivePalette, APixelReadsBackAsItsEntryOrItsColour) {
  Page page(2, 1, palette_);
  page.fill({0, 0, 1, 1}, entry(7));
  EXPECT_EQ(plat::get_pixel_colour(page.dc(), 0, 0), entry(7));
  EXPECT_EQ(plat::get_pixel_colour(page.dc(), 1, 0), plat::rgb(0, 0, 0));
  EXPECT_EQ(plat::get_pixel(page.dc(), 0, 0), plat::rgb(113, 0, 0));
  EXPECT_EQ(plat::get_pixel_colour(page.dc(), 2, 0), plat::invalid_colour);
  EXPECT_EQ(plat::get_pixel_colour(page.dc(), -1, 0), plat::invalid_colour);
  plat::set_last_error(plat::Error::none);
  EXPECT_EQ(plat::get_pixel_colour(nullptr, 0, 0), plat::invalid_colour);
  EXPECT_EQ(plat::last_error(), plat::Error::invalid_handle);
  // set_pixel and resolve_colour give colours alone.
  EXPECT_EQ(plat::set_pixel(page.dc(), 1, 0, entry(7)), plat::rgb(113, 0, 0));
  EXPECT_EQ(plat::resolve_colour(page.dc(), entry(7)), plat::rgb(113, 0, 0));
}

std::intptr_t plain_proc(plat::Window* w, unsigned id, std::uintptr_t wparam,
                         std::intptr_t lparam) {
  return plat::default_window_proc(w, id, wparam, lparam);
}

// A window that shows a bound page: animating the palette brings it up to date at the
// next present; once the window shows something else (drawn into it), it is
// invalidated instead, for its next paint to repaint it.
TEST_F(LivePalette, AWindowShowingABoundBitmapShowsItsRecolouring) {
  const support::HeadlessScript script("wait 100000\n", "320x200");
  plat::WindowClass wc;
  wc.proc = plain_proc;
  wc.class_name = "live palette";
  ASSERT_TRUE(plat::register_class(wc));
  plat::Window* w =
      plat::create_window("live palette", "", 0, 0, 4 + plat::frame_width, 2 + plat::frame_height);
  ASSERT_NE(w, nullptr);
  plat::show_window(w, plat::Show::normal);
  plat::update_window(w);
  plat::PaintRecord record;
  plat::Dc* window = plat::begin_paint(w, record);
  ASSERT_NE(window, nullptr);
  plat::Palette* held = plat::select_palette(window, palette_, false);
  {
    Page page(4, 2, palette_);
    page.fill({0, 0, 4, 2}, entry(0));
    page.fill({1, 0, 3, 2}, entry(1));
    plat::bit_blt(window, 0, 0, 4, 2, page.dc(), 0, 0);  // a repaint: it shows the page
    ASSERT_TRUE(plat::begin_echo(window, page.dc()));
    page.fill({0, 1, 1, 2}, entry(2));
    plat::end_echo();
    const plat::backend::Surface s = plat::the_backend().surface(0);
    auto surface = [&] {
      plat::Message m;
      plat::peek_message(m, plat::Remove::no);  // presents
      std::vector<std::uint32_t> pixels;
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) pixels.push_back(s.pixels[y * s.stride + x]);
      return pixels;
    };
    const std::uint32_t bg = plat::rgb(1, 0, 0), one = plat::rgb(17, 0, 0),
                        two = plat::rgb(33, 0, 0), green = plat::rgb(0, 255, 0);
    EXPECT_EQ(surface(), (std::vector<std::uint32_t>{bg, one, one, bg, two, one, one, bg}));
    const PaletteEntry fresh{0, 255, 0, nc};
    plat::animate_palette(palette_, first, 1, &fresh);
    EXPECT_EQ(surface(), (std::vector<std::uint32_t>{green, one, one, green, two, one, one, green}))
        << "the surface holds colours alone, recoloured";
    EXPECT_EQ(page.map(), "0110\n2110\n");

    // Drawn into the window: it no longer shows the page one to one.
    plat::Brush* brush = plat::create_solid_brush(entry(3));
    plat::fill_rect(window, {3, 0, 4, 1}, brush);
    plat::Message m;
    while (plat::peek_message(m, plat::Remove::yes)) {
    }
    plat::animate_palette(palette_, first + 1, 1, &fresh);
    ASSERT_TRUE(plat::peek_message(m, plat::Remove::no));
    EXPECT_EQ(m.id, plat::msg::paint) << "the window needs repainting";
    plat::delete_object(brush);
  }
  plat::select_palette(window, held, false);
  plat::end_paint(w, record);
  plat::destroy_window(w);
}

}  // namespace
