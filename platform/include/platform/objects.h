// Drawing objects: bitmaps, brushes, pens, palettes (fonts come with text output),
// their creation and deletion, and the counters that tests read.
//
// These stand in for the drawing interface's calls of the same meaning:
//   create_bitmap        CreateBitmap          create_compatible_bitmap  CreateCompatibleBitmap
//   create_solid_brush   CreateSolidBrush      create_pattern_brush      CreatePatternBrush
//   create_pen           CreatePen             create_palette            CreatePalette
//   create_styled_pen    ExtCreatePen with a user style
//   get_stock_object     GetStockObject        delete_object             DeleteObject
//   set_palette_entries  SetPaletteEntries     animate_palette           AnimatePalette
// and bind_palette, which makes a bitmap keep its pixels' palette entries, as the
// frame buffer of a palette device does, so that animate_palette recolours them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"
#include "platform/zeroed_memory.h"

namespace plat {

enum class ObjectKind { bitmap, brush, pen, palette, font, count };

class Object {
 public:
  explicit Object(ObjectKind k, bool stock = false) : kind(k), stock(stock) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const ObjectKind kind;
  const bool stock;     // stock objects are never deleted
  int selected_in = 0;  // how many device contexts hold it now
};

// The palette entries that a bitmap bound to a palette keeps track of (bind_palette):
// entries first..first + count - 1 of `palette`, its indices 0..count - 1, and the
// pixel value of each index: its entry's colour, with 0x80 | index in the top byte.
inline constexpr int max_bound_entries = 128;
struct BoundEntries {
  Palette* palette = nullptr;
  unsigned first = 0;
  int count = 0;  // a power of two, at most max_bound_entries
  std::uint32_t pixels[max_bound_entries] = {};
};

// A 32-bit bitmap's pixels, in zeroed memory.
using Pixels = std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>>;

// A bitmap: 32-bit pixels (0x00RRGGBB, top-down, stride = width) or, for 1 bit per
// pixel, one bit per pixel with rows padded to 16 bits, bit 7 of a byte leftmost. A
// 32-bit bitmap bound to a palette keeps in the top byte of each pixel drawn in one of
// the bound entries 0x80 | its index (the entry less `first`), and 0 in the others'.
// A new 32-bit bitmap's pixels are all 0 (zeroed memory: a large bitmap takes memory
// only for the rows drawn into or read).
class Bitmap final : public Object {
 public:
  Bitmap(int w, int h, int bits_per_pixel, bool stock = false);
  const int width, height, bits_per_pixel;
  Pixels pixels;                        // 32-bit bitmaps
  std::vector<std::uint8_t> bits;       // 1-bit bitmaps
  std::unique_ptr<BoundEntries> bound;  // a bitmap bound to a palette (bind_palette)
  bool mono_pixel(int x, int y) const;
};

class Brush final : public Object {
 public:
  enum class Style { solid, pattern, null };
  Brush(Style s, Colour c, bool stock = false)
      : Object(ObjectKind::brush, stock), style(s), colour(c) {}
  const Style style;
  const Colour colour;        // solid brushes
  std::uint8_t rows[8] = {};  // pattern brushes: one byte per row, bit 7 = column 0
  Bitmap* bitmap = nullptr;   // pattern brushes: the bitmap they were made from, which
                              // stays its caller's to delete
  bool uniform = false;       // pattern brushes: every bit is 0, or every bit is 1
};

class Pen final : public Object {
 public:
  enum class Style { solid = 0, null = 5, user = 7 };
  Pen(Style s, int w, Colour c, bool stock = false, std::uint16_t p = 0xFFFF)
      : Object(ObjectKind::pen, stock), style(s), width(w), colour(c), pattern(p) {}
  const Style style;
  const int width;
  const Colour colour;
  // A user-style pen's pattern: along a polyline, one bit per pixel step, bit 15
  // first, repeating every 16 steps; a 1 bit is drawn (solid pens: 0xFFFF).
  const std::uint16_t pattern;
};

struct PaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};
inline constexpr std::uint8_t pc_explicit = 2, pc_nocollapse = 4;

// A logical palette block: a 4-byte header (version, number of entries) and up to
// 256 four-byte entries.
struct LogPalette {
  std::uint16_t version = 0x300;
  std::uint16_t count = 0;
  PaletteEntry entries[256];
};

class Palette final : public Object {
 public:
  explicit Palette(std::vector<PaletteEntry> e, bool stock = false)
      : Object(ObjectKind::palette, stock), entries(std::move(e)) {}
  std::vector<PaletteEntry> entries;
  std::vector<Bitmap*> bound_bitmaps;  // the bitmaps bound to it (bind_palette)
};

enum class Stock { white_brush, null_brush, black_pen, default_palette };

Bitmap* create_bitmap(int width, int height, int planes, int bits_per_pixel, const void* bits);
Brush* create_solid_brush(Colour colour);
Brush* create_pattern_brush(Bitmap* bitmap);  // uses the top-left 8 by 8 pixels
Pen* create_pen(Pen::Style style, int width, Colour colour);
// A user-style pen of this width (at least 1) and 16-bit pattern; its polylines draw
// only the steps whose bit is set, arcs and ellipse outlines every pixel.
Pen* create_styled_pen(int width, Colour colour, std::uint16_t pattern);
Palette* create_palette(const LogPalette* block);
// Replaces entries start..start + count - 1 of a palette with `entries` and returns how
// many it replaced (0 on failure: a null or stock palette, no entries, or a range that
// the palette does not hold). Device contexts that hold the palette draw with the new
// entries from then on; pixels already drawn keep their colours (in a bitmap bound to
// the palette, those drawn in the replaced entries keep them as direct colours).
unsigned set_palette_entries(Palette* palette, unsigned start, unsigned count,
                             const PaletteEntry* entries);

// Binds a 32-bit bitmap to entries first..first + count - 1 of a palette (count a power
// of two from 1 to max_bound_entries, the range inside the palette, which is not a
// stock one), or with a null palette lets it go. While bound, each pixel drawn into the
// bitmap through a context that holds that palette, in a palette-index colour of one of
// those entries, keeps which entry it was drawn in (its index, the entry less `first`),
// beside its colour, in the top byte of its pixel value. Every figure, fill, pattern,
// text, flood fill and block does so; pixels of any other colour are direct colours.
// What that changes:
// - animate_palette recolours the pixels of the entries it changes;
// - exclusive-oring (the xor_pen mix mode, the srcinvert block operation) works on the
//   indices of two such pixels: entry first + 4 over first + 2 gives first + 6, in that
//   entry's colour (see raster.h for the block operations);
// - a flood fill's border in a palette-index colour of a bound entry is that entry;
// - get_pixel_colour reads back the entry of a pixel;
// - block copies between bitmaps bound alike carry the entries, and get_di_bits gives
//   each pixel's top byte as the bitmap holds it, which stretch_di_bits into a bound
//   bitmap takes back.
// Binding a bitmap makes every pixel it holds a direct colour of its colour; binding a
// bound bitmap again keeps the index of each pixel that the new range has, in the new
// entry's colour. Each takes time in proportion to the bitmap's pixels. Deleting the
// palette lets its bitmaps go; deleting a bitmap lets it go. Fails (invalid_handle) for
// a null or 1-bit bitmap or a stock palette, (invalid_argument) for a count or range
// outside those above, (out_of_memory) when memory runs out; a failed call changes
// nothing.
bool bind_palette(Bitmap* bitmap, Palette* palette, unsigned first, unsigned count);

// Replaces entries start..start + count - 1 of a palette with `entries`, as
// set_palette_entries does, and recolours what was drawn in them: in every bitmap bound
// to the palette, each pixel drawn in one of these entries takes its new colour, in one
// pass over the bitmap. A window whose surface shows such a bitmap one to one is brought
// up to date with all of it at its next present; a window last repainted from it that
// no longer shows it one to one is invalidated whole, so that its next paint repaints
// it. Pixels of other entries, direct colours of the same colour included, and bitmaps
// not bound to the palette stay as they are. Returns how many entries it replaced;
// fails as set_palette_entries does.
unsigned animate_palette(Palette* palette, unsigned start, unsigned count,
                         const PaletteEntry* entries);
Object* get_stock_object(Stock which);
// Fails for an object that a device context holds; stock objects are left alone.
bool delete_object(Object* object);

// What the platform has made, selected and deleted, so tests can check the library's
// performance rules (one pen per colour, one select per run of figures, ...).
struct Counters {
  long created[static_cast<int>(ObjectKind::count)] = {};
  long deleted[static_cast<int>(ObjectKind::count)] = {};
  long selected[static_cast<int>(ObjectKind::count)] = {};
  long text_colour_sets = 0;
  long background_colour_sets = 0;
  long text_align_sets = 0;
  long palette_selects = 0;
  long palette_realisations = 0;
  long palette_animations = 0;  // animate_palette calls that replaced entries
  long block_copies = 0;        // bit_blt calls that copied
  long polylines = 0;           // polyline calls that drew (or clipped away) their lines
  long created_dcs = 0;
  long deleted_dcs = 0;
  long created_of(ObjectKind k) const { return created[static_cast<int>(k)]; }
  long deleted_of(ObjectKind k) const { return deleted[static_cast<int>(k)]; }
  long selected_of(ObjectKind k) const { return selected[static_cast<int>(k)]; }
};
Counters& counters();

}  // namespace plat
