// Drawing objects: bitmaps, brushes, pens, palettes (fonts come with text output),
// their creation and deletion, and the counters that tests read.
//
// These stand in for the drawing interface's calls of the same meaning:
//   create_bitmap        CreateBitmap          create_compatible_bitmap  CreateCompatibleBitmap
//   create_solid_brush   CreateSolidBrush      create_pattern_brush      CreatePatternBrush
//   create_pen           CreatePen             create_palette            CreatePalette
//   create_styled_pen    ExtCreatePen with a user style
//   get_stock_object     GetStockObject        delete_object             DeleteObject
//   set_palette_entries  SetPaletteEntries
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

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

// A bitmap: 32-bit pixels (0x00RRGGBB, top-down, stride = width) or, for 1 bit per
// pixel, one bit per pixel with rows padded to 16 bits, bit 7 of a byte leftmost.
class Bitmap final : public Object {
 public:
  Bitmap(int w, int h, int bits_per_pixel, bool stock = false);
  const int width, height, bits_per_pixel;
  std::vector<std::uint32_t> pixels;  // 32-bit bitmaps
  std::vector<std::uint8_t> bits;     // 1-bit bitmaps
  bool mono_pixel(int x, int y) const;
};

class Brush final : public Object {
 public:
  enum class Style { solid, pattern, null };
  Brush(Style s, Colour c, bool stock = false) : Object(ObjectKind::brush, stock), style(s), colour(c) {}
  const Style style;
  const Colour colour;           // solid brushes
  std::uint8_t rows[8] = {};     // pattern brushes: one byte per row, bit 7 = column 0
  Bitmap* bitmap = nullptr;      // pattern brushes: the bitmap they were made from, which
                                 // stays its caller's to delete
  bool uniform = false;          // pattern brushes: every bit is 0, or every bit is 1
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
// entries from then on; pixels already drawn keep their colours.
unsigned set_palette_entries(Palette* palette, unsigned start, unsigned count,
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
  long created_dcs = 0;
  long deleted_dcs = 0;
  long created_of(ObjectKind k) const { return created[static_cast<int>(k)]; }
  long deleted_of(ObjectKind k) const { return deleted[static_cast<int>(k)]; }
  long selected_of(ObjectKind k) const { return selected[static_cast<int>(k)]; }
};
Counters& counters();

}  // namespace plat
