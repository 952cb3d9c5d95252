// Palette entries replaced after the palette was made: the calls that fail and how, and
// a context that holds the palette drawing with the new entries while what it drew
// before keeps its colours.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/platform.h"

namespace {

// The reds are 0, 10, 20 and 30, so a value tells which entry it came from. The caller deletes the
// palette.
plat::Palette* fourentries() {
  plat::LogPalette block;
  block.count = 4;
  for (int i = 0; i < 4; ++i)
    block.entries[i] = {static_cast<std::uint8_t>(10 * i), 0, 0, plat::pc_nocollapse};
  return plat::create_palette(&block);
}

TEST(PaletteEntries, FailuresChangeNothing) {
  plat::Palette* palette = fourentries();
  ASSERT_NE(palette, nullptr);
  auto* stock = static_cast<plat::Palette*>(plat::get_stock_object(plat::Stock::default_palette));
  const plat::PaletteEntry entries[4] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {4, 4, 4, 0}};
  struct Case {
    const char* name;
    plat::Palette* palette;
    unsigned start, count;
    const plat::PaletteEntry* entries;
    plat::Error error;
  };
  // The ranges are checked against four entries: start 4 is already one past the last, and 2 + 3 =
  // 5 runs over by one. In the last case 1 + UINT_MAX wraps to 0 in unsigned arithmetic, so a
  // plain test of start + count against 4 would let it through.
  const Case cases[] = {
      {"a null palette", nullptr, 0, 1, entries, plat::Error::invalid_handle},
      {"the stock palette", stock, 0, 1, entries, plat::Error::invalid_handle},
      {"no entries", palette, 0, 1, nullptr, plat::Error::invalid_argument},
      {"a count of 0", palette, 0, 0, entries, plat::Error::invalid_argument},
      {"a start past the end", palette, 4, 1, entries, plat::Error::invalid_argument},
      {"a range past the end", palette, 2, 3, entries, plat::Error::invalid_argument},
      {"a count that wraps", palette, 1, UINT_MAX, entries, plat::Error::invalid_argument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that an error left by the case before cannot pass for this one's.
    plat::set_last_error(plat::Error::none);
    EXPECT_EQ(plat::set_palette_entries(c.palette, c.start, c.count, c.entries), 0u);
    EXPECT_EQ(plat::last_error(), c.error);
  }
  // A range that fails must not be written in part either: the case from 2 would have turned the
  // red of entry 2 from 20 into 1.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(palette->entries[i].red, 10 * i);
  EXPECT_EQ(stock->entries[0].red, 0);

  // The whole palette, or a part of it.
  plat::set_last_error(plat::Error::none);
  EXPECT_EQ(plat::set_palette_entries(palette, 0, 4, entries), 4u);
  // The source is read from its own beginning, not from the start index, so entry 3 receives
  // entries[0] and its red becomes 1.
  EXPECT_EQ(plat::set_palette_entries(palette, 3, 1, entries), 1u);
  const int red[4] = {1, 2, 3, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(palette->entries[i].red, red[i]);
  EXPECT_EQ(plat::last_error(), plat::Error::none);
  EXPECT_TRUE(plat::delete_object(palette));
}

TEST(PaletteEntries, LaterDrawingTakesTheNewEntries) {
  plat::Dc* dc = plat::create_compatible_dc(nullptr);
  plat::Bitmap* bitmap = plat::create_compatible_bitmap(dc, 2, 1);
  plat::select_object(dc, bitmap);
  plat::Palette* palette = fourentries();
  plat::Palette* old = plat::select_palette(dc, palette, false);
  // The brush refers to entry 2 by index, so the same brush paints red 20 before the replacement
  // and blue after it.
  plat::Brush* brush = plat::create_solid_brush(plat::palette_index(2));

  plat::fill_rect(dc, {0, 0, 1, 1}, brush);
  const plat::PaletteEntry blue{0, 0, 255, plat::pc_nocollapse};
  ASSERT_EQ(plat::set_palette_entries(palette, 2, 1, &blue), 1u);
  plat::fill_rect(dc, {1, 0, 2, 1}, brush);
  EXPECT_EQ(bitmap->pixels[0], plat::rgb(20, 0, 0)) << "drawn before";
  EXPECT_EQ(bitmap->pixels[1], plat::rgb(0, 0, 255)) << "drawn after";
  EXPECT_EQ(plat::resolve_colour(dc, plat::palette_index(2)), plat::rgb(0, 0, 255));

  // The old palette goes back and the context is deleted first, so that the bitmap and palette are
  // no longer in use when they are deleted.
  plat::select_palette(dc, old, false);
  plat::delete_dc(dc);
  EXPECT_TRUE(plat::delete_object(bitmap));
  EXPECT_TRUE(plat::delete_object(palette));
  EXPECT_TRUE(plat::delete_object(brush));
}

}  // namespace
