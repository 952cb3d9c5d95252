// Live palette entries: bitmaps bound to entries of a palette, which keep the entry of
// each pixel drawn in one of them, and the palette's entries animated, which recolours
// those pixels in every bitmap bound to it; with their part in the objects' lives.
#include <algorithm>
#include <memory>
#include <new>

#include "internal.h"
#include "platform/objects.h"
#include "raster/raster.h"

namespace plat {

namespace {

// Each bound entry's pixel value from the palette as it is now.
void fill_pixels(BoundEntries& bound) {
  for (int i = 0; i < bound.count; ++i)
    bound.pixels[i] =
        raster::indexed_pixel(static_cast<unsigned>(i),
                              entry_colour(bound.palette, bound.first + static_cast<unsigned>(i)));
}

void leave_list(Palette* palette, Bitmap* bitmap) {
  auto& list = palette->bound_bitmaps;
  list.erase(std::remove(list.begin(), list.end(), bitmap), list.end());
}

// The bitmap's pixels with no indices: each a direct colour of its colour.
void drop_indices(Bitmap* bitmap) {
  raster::Target all = bitmap_target(bitmap);
  all.index_pixels = nullptr;
  all.index_count = 0;
  raster::reindex(all);
}

// The indices of entries start..start + count - 1 that a bitmap keeps track of, in
// `indices`; returns how many.
int indices_within(const BoundEntries& bound, unsigned start, unsigned count,
                   unsigned indices[max_bound_entries]) {
  int n = 0;
  for (int i = 0; i < bound.count; ++i) {
    const unsigned entry = bound.first + static_cast<unsigned>(i);
    if (entry >= start && entry - start < count) indices[n++] = static_cast<unsigned>(i);
  }
  return n;
}

}  // namespace

bool bind_palette(Bitmap* bitmap, Palette* palette, unsigned first, unsigned count) {
  if (bitmap == nullptr || bitmap->bits_per_pixel != 32 || (palette != nullptr && palette->stock)) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  if (palette == nullptr) {
    // Let go: the pixels keep their colours.
    if (bitmap->bound == nullptr) return true;
    leave_list(bitmap->bound->palette, bitmap);
    bitmap->bound.reset();
    drop_indices(bitmap);
    return true;
  }
  const std::size_t size = palette->entries.size();
  if (count == 0 || count > static_cast<unsigned>(max_bound_entries) ||
      (count & (count - 1)) != 0 || first >= size || count > size - first) {
    set_last_error(Error::invalid_argument);
    return false;
  }
  // What can fail comes first: the new entries, and a place in the palette's list.
  std::unique_ptr<BoundEntries> fresh;
  Palette* before = bitmap->bound != nullptr ? bitmap->bound->palette : nullptr;
  try {
    fresh = std::make_unique<BoundEntries>();
    if (before != palette) palette->bound_bitmaps.push_back(bitmap);
  } catch (const std::bad_alloc&) {
    set_last_error(Error::out_of_memory);
    return false;
  }
  if (before != nullptr && before != palette) leave_list(before, bitmap);
  fresh->palette = palette;
  fresh->first = first;
  fresh->count = static_cast<int>(count);
  fill_pixels(*fresh);
  const bool again = bitmap->bound != nullptr;
  bitmap->bound = std::move(fresh);
  if (!again) {
    drop_indices(bitmap);
    return true;
  }
  // The indices that the new range has take its entries' colours.
  raster::reindex(bitmap_target(bitmap));
  bitmap_recoloured(bitmap);
  return true;
}

unsigned animate_palette(Palette* palette, unsigned start, unsigned count,
                         const PaletteEntry* entries) {
  if (!entries_replaceable(palette, start, count, entries)) return 0;
  ++counters().palette_animations;
  std::copy(entries, entries + count, palette->entries.begin() + start);
  for (Bitmap* bitmap : palette->bound_bitmaps) {
    BoundEntries& bound = *bitmap->bound;
    unsigned indices[max_bound_entries];
    const int within = indices_within(bound, start, count, indices);
    // Only the indices whose pixel value changes need their pixels rewritten.
    int changed = 0;
    for (int k = 0; k < within; ++k) {
      const unsigned i = indices[k];
      const std::uint32_t pixel = raster::indexed_pixel(i, entry_colour(palette, bound.first + i));
      if (pixel == bound.pixels[i]) continue;
      bound.pixels[i] = pixel;
      indices[changed++] = i;
    }
    if (changed == 0) continue;
    raster::recolour(bitmap_target(bitmap), indices, changed);
    bitmap_recoloured(bitmap);
  }
  return count;
}

void let_go_of_entries(Palette* palette, unsigned start, unsigned count) {
  for (Bitmap* bitmap : palette->bound_bitmaps) {
    unsigned indices[max_bound_entries];
    const int n = indices_within(*bitmap->bound, start, count, indices);
    if (n == 0) continue;
    // Recoloured to their own colours as direct colours.
    std::uint32_t direct[max_bound_entries];
    std::copy_n(bitmap->bound->pixels, bitmap->bound->count, direct);
    for (int k = 0; k < n; ++k) direct[indices[k]] &= raster::colour_mask;
    raster::Target all = bitmap_target(bitmap);
    all.index_pixels = direct;
    raster::recolour(all, indices, n);
  }
}

void refresh_bound_entries(Palette* palette) {
  for (Bitmap* bitmap : palette->bound_bitmaps) fill_pixels(*bitmap->bound);
}

void bitmap_deleted(Bitmap* bitmap) {
  if (bitmap->bound != nullptr) leave_list(bitmap->bound->palette, bitmap);
}

void palette_deleted(Palette* palette) {
  for (Bitmap* bitmap : palette->bound_bitmaps) {
    bitmap->bound.reset();
    drop_indices(bitmap);
  }
  palette->bound_bitmaps.clear();
}

}  // namespace plat
