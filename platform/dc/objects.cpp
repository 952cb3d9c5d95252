// Drawing objects: creation, stock objects, deletion and the counters.
#include "platform/objects.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "internal.h"

namespace plat {

namespace {

// Each caller counts only once its object has been made, so a failed creation leaves the counters
// alone. Stock objects are constructed directly and never pass through here.
void count_created(ObjectKind k) { ++counters().created[static_cast<int>(k)]; }

// The system palette's twenty static colours: entries 0..9 and 246..255.
const PaletteEntry static_colours[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

}  // namespace

// Made on the first call, so code that runs while statics are still being initialised can use it.
// All callers share this one instance through the reference.
Counters& counters() {
  static Counters c;
  return c;
}

Bitmap::Bitmap(int w, int h, int bpp, bool stock)
    : Object(ObjectKind::bitmap, stock), width(w), height(h), bits_per_pixel(bpp) {
  // Only one of the two stores is filled, chosen by depth. Monochrome rows are padded to whole
  // 16-bit words: a width of 17 gives (17 + 15) / 16 * 2 = 4 bytes a row.
  if (bpp == 32)
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  else
    bits.assign(static_cast<std::size_t>((w + 15) / 16 * 2) * static_cast<std::size_t>(h), 0);
}

// The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted right by 5.
// Nothing is range-checked, and `bits` is filled only for monochrome bitmaps, so callers must
// check depth and bounds first.
bool Bitmap::mono_pixel(int x, int y) const {
  const std::size_t row = static_cast<std::size_t>((width + 15) / 16 * 2);
  return (bits[static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x / 8)] >>
          (7 - x % 8)) &
         1;
}

Bitmap* create_bitmap(int width, int height, int planes, int bits_per_pixel, const void* bits) {
  // Pixel counts are bounded so that a bitmap stays well inside memory and int offsets.
  constexpr long long max_pixels = 1LL << 28;
  // The product is taken in long long, since two large int sides could overflow before the
  // comparison. At the limit, 32-bit pixels take 1 GiB.
  if (width <= 0 || height <= 0 || planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32) ||
      static_cast<long long>(width) * height > max_pixels) {
    set_last_error(Error::invalid_argument);
    return nullptr;
  }
  Bitmap* b = allocate<Bitmap>(width, height, bits_per_pixel);
  if (b == nullptr) return nullptr;
  if (bits != nullptr) {
    // The caller's data must be laid out as the bitmap's own: 32-bit rows with no gaps, monochrome
    // rows padded to 16 bits. The sizes come from the bitmap, so a shorter block would be read
    // past its end.
    if (bits_per_pixel == 32)
      std::memcpy(b->pixels.data(), bits, b->pixels.size() * sizeof(std::uint32_t));
    else
      std::memcpy(b->bits.data(), bits, b->bits.size());
  }
  count_created(ObjectKind::bitmap);
  return b;
}

Brush* create_solid_brush(Colour colour) {
  Brush* b = allocate<Brush>(Brush::Style::solid, colour);
  if (b != nullptr) count_created(ObjectKind::brush);
  return b;
}

// Only the top left 8 by 8 pixels are used, hence the minimum size. They are reduced to row bytes
// here, so drawing into the bitmap later does not change the pattern.
Brush* create_pattern_brush(Bitmap* bitmap) {
  if (bitmap == nullptr || bitmap->width < 8 || bitmap->height < 8) {
    set_last_error(Error::invalid_argument);
    return nullptr;
  }
  Brush* b = allocate<Brush>(Brush::Style::pattern, rgb(0, 0, 0));
  if (b == nullptr) return nullptr;
  for (int y = 0; y < 8; ++y) {
    std::uint8_t row = 0;
    for (int x = 0; x < 8; ++x) {
      // A colour bitmap's black pixels count as 0 bits, all others as 1 bits.
      const bool one = bitmap->bits_per_pixel == 1
                           ? bitmap->mono_pixel(x, y)
                           : (bitmap->pixels[static_cast<std::size_t>(y * bitmap->width + x)] &
                              0x00FFFFFFu) != 0;
      // Leftmost pixel in the highest bit, as in monochrome bitmaps: a row alternating from a 1
      // bit gives 0xAA.
      row = static_cast<std::uint8_t>(row | (one ? 0x80 >> x : 0));
    }
    b->rows[y] = row;
  }
  b->bitmap = bitmap;
  // True only if all 64 bits are the same; eight equal rows of 0xAA do not count.
  b->uniform = std::all_of(b->rows, b->rows + 8, [b](std::uint8_t r) {
    return r == b->rows[0] && (r == 0x00 || r == 0xFF);
  });
  count_created(ObjectKind::brush);
  return b;
}

// Widths below 1 become 1, because a stroke of width 0 means that nothing is drawn.
Pen* create_pen(Pen::Style style, int width, Colour colour) {
  Pen* p = allocate<Pen>(style, std::max(width, 1), colour);
  if (p != nullptr) count_created(ObjectKind::pen);
  return p;
}

Pen* create_styled_pen(int width, Colour colour, std::uint16_t pattern) {
  Pen* p = allocate<Pen>(Pen::Style::user, std::max(width, 1), colour, false, pattern);
  if (p != nullptr) count_created(ObjectKind::pen);
  return p;
}

Palette* create_palette(const LogPalette* block) {
  if (block == nullptr || block->version != 0x300 || block->count == 0 || block->count > 256) {
    set_last_error(Error::invalid_argument);
    return nullptr;
  }
  std::vector<PaletteEntry> entries;
  try {
    // The entries are copied, so the caller may free its block afterwards. The block must really
    // hold `count` entries.
    entries.assign(block->entries, block->entries + block->count);
  } catch (const std::bad_alloc&) {
    set_last_error(Error::out_of_memory);
    return nullptr;
  }
  Palette* p = allocate<Palette>(std::move(entries));
  if (p != nullptr) count_created(ObjectKind::palette);
  return p;
}

Object* get_stock_object(Stock which) {
  static Brush white(Brush::Style::solid, rgb(255, 255, 255), true);
  static Brush null_brush(Brush::Style::null, rgb(0, 0, 0), true);
  static Pen black_pen(Pen::Style::solid, 1, rgb(0, 0, 0), true);
  // The twenty colours lie side by side here: entry 10 is the colour that system_palette_entry
  // gives for 246.
  static Palette default_palette(std::vector<PaletteEntry>(static_colours, static_colours + 20),
                                 true);
  switch (which) {
    case Stock::white_brush:
      return &white;
    case Stock::null_brush:
      return &null_brush;
    case Stock::black_pen:
      return &black_pen;
    case Stock::default_palette:
      return &default_palette;
  }
  set_last_error(Error::invalid_argument);
  return nullptr;
}

bool delete_object(Object* object) {
  if (object == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  // Deleting a stock object succeeds and does nothing, as these are statics that must never reach
  // `delete`.
  if (object->stock) return true;
  if (object->selected_in > 0) {  // still in use by a device context
    set_last_error(Error::invalid_handle);
    return false;
  }
  // This must come before the delete: a bound bitmap left in its palette's list would be used by
  // the next animate_palette.
  if (object->kind == ObjectKind::bitmap) {
    forget_repaint_source(static_cast<Bitmap*>(object));
    bitmap_deleted(static_cast<Bitmap*>(object));
  }
  // Bitmaps bound to the palette are unbound and keep their present colours as direct ones.
  if (object->kind == ObjectKind::palette) palette_deleted(static_cast<Palette*>(object));
  ++counters().deleted[static_cast<int>(object->kind)];
  delete object;
  return true;
}

namespace {
// The stock objects are made as the program starts, so that no call meets their making
// (the default palette allocates its entries) when memory runs out.
[[maybe_unused]] const Object* const stock_made = get_stock_object(Stock::white_brush);
}  // namespace

// The system palette entry that an explicit palette entry names.
PaletteEntry system_palette_entry(unsigned index) {
  if (index < 10) return static_colours[index];
  // The upper ten follow the lower ten in the table: 246 maps to 10 and 255 to 19. Indices from 10
  // to 245, or above 255, get a default entry.
  if (index >= 246 && index < 256) return static_colours[index - 236];
  return PaletteEntry{};
}

}  // namespace plat
