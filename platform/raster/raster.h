// The rasterizer: the pixel rules on 32-bit bitmaps (0x00RRGGBB, top-down rows).
// Every operation clips to the target before any per-pixel work, so any int argument
// costs only what its visible pixels cost and nothing is written outside the target.
//
// An indexed target (Target::index_pixels set) keeps beside each pixel's colour the
// index it was drawn with, in the pixel's top byte: 0x80 | index for an indexed pixel,
// 0 for a direct colour. Every operation writes the values it is given, so a pixel value
// that carries an index (index_pixels[i]) puts that index into the target with its
// colour at no cost; what differs for an indexed target is only where an operation
// combines pixels (exclusive-or, the block operations, copies between targets, the
// flood fill's border), each said at its operation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "platform/types.h"

namespace plat::raster {

// A run of n pixels of one value: the C library's wide-character fill where a wide
// character is 32 bits (Linux), which uses the widest stores the processor has; where
// it is 16 bits (Windows), a loop the compiler turns into wide stores.
inline void fill_pixels(std::uint32_t* p, std::size_t n, std::uint32_t pixel) {
  if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
    std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel), n);
  } else {
    std::fill_n(p, n, pixel);
  }
}

struct Target {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
  // The device position of pixels[0] when the target is a part of a larger bitmap (a
  // clip rectangle): patterns stay aligned to the device's origin.
  int x = 0, y = 0;
  // An indexed target: the pixel value of each of its index_count indices (a power of
  // two, at most max_indices): its colour, and 0x80 | index in the top byte. Null for a
  // target of direct colours alone.
  const std::uint32_t* index_pixels = nullptr;
  int index_count = 0;
  bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
  bool indexed() const { return index_pixels != nullptr; }
};

// ---- indexed pixels -------------------------------------------------------------------

inline constexpr int max_indices = 128;
inline constexpr std::uint32_t colour_mask = 0x00FFFFFFu;

// Whether a pixel value carries an index, and which.
constexpr bool has_index(std::uint32_t pixel) { return (pixel >> 31) != 0; }
constexpr unsigned index_of(std::uint32_t pixel) { return (pixel >> 24) & 0x7Fu; }
// The value of index i (below max_indices) with this colour.
constexpr std::uint32_t indexed_pixel(unsigned index, std::uint32_t colour) {
  return ((0x80u | index) << 24) | (colour & colour_mask);
}

// Pixel d exclusive-ored with s in a target of these index pixels (null: a target of
// direct colours alone, as a figure keeps them). Two indexed pixels give the pixel of
// the exclusive-or of their indices (index 4 with 2 gives index 6, in that index's
// colour, as a palette device xors colour numbers); a direct colour with either gives
// the exclusive-or of the two colours, a direct colour. Without indices, the
// exclusive-or of the values.
inline std::uint32_t xor_pixel(const std::uint32_t* index_pixels, int index_count, std::uint32_t d,
                               std::uint32_t s) {
  const std::uint32_t x = d ^ s;
  if (index_pixels == nullptr) return x;
  if (has_index(x)) return x & colour_mask;  // one of the two is a direct colour
  if (has_index(d)) return index_pixels[index_of(x) & static_cast<unsigned>(index_count - 1)];
  return x;
}
// The same in target t.
inline std::uint32_t xor_pixel(const Target& t, std::uint32_t d, std::uint32_t s) {
  return xor_pixel(t.index_pixels, t.index_count, d, s);
}

// Rewrites every pixel of an indexed target drawn in one of the indices `changed` (each
// below index_count, none twice) as that index's value in index_pixels: its new colour
// (or a direct colour, which drops the index). Takes time in proportion to the target's
// pixels, once for all of the indices.
void recolour(const Target& target, const unsigned* changed, int count);

// What a target's pixels become when its indices change meaning: each indexed pixel
// takes the target's value of its index, or becomes a direct colour of its colour when
// the target has no such index (a target without indices: every pixel); every other
// pixel's top byte is cleared.
void reindex(const Target& target);

// Clips `rect` to the target; false when nothing of it is visible.
bool clip(const Target& target, Rect& rect);

// Columns left..right-1, rows top..bottom-1.
void fill_solid(const Target& target, Rect rect, std::uint32_t pixel);

// Device pixel (x, y) takes bit 7 - (x mod 8) of rows[y mod 8], aligned to the device's
// origin (target.x, target.y away from the target's first pixel): a 0 bit is painted
// `zero`, a 1 bit `one`.
void fill_pattern(const Target& target, Rect rect, const std::uint8_t rows[8], std::uint32_t zero,
                  std::uint32_t one);

// Copies the w by h block at (sx, sy) of `source` to (x, y) of `target`, only where
// both the source block and the target block lie inside their bitmaps. Returns the
// target area written (empty when nothing was). Positions may lie anywhere within twice
// the int range (a context's origin added to an int). Between indexed targets of the same
// index pixels the pixels are copied as they are, indices with them; into any other
// indexed target an indexed pixel takes the target's value of its index (or becomes a
// direct colour when the target has no such index); out of an indexed target into one
// of direct colours, and from one of direct colours into an indexed one, pixels are
// copied as direct colours (their top bytes cleared).
Rect copy(const Target& target, std::int64_t x, std::int64_t y, int width, int height,
          const Target& source, std::int64_t sx, std::int64_t sy);

}  // namespace plat::raster

// ---- figures ------------------------------------------------------------------------

namespace plat::raster {

// How a figure's inside is painted: not at all, in one pixel value, or with an 8 by 8
// pattern aligned to the device's origin (a 0 bit painted `zero`, a 1 bit `one`); with
// `xor_pixels` each pixel is exclusive-ored with the paint's value instead of set to it.
struct Paint {
  enum class Kind { none, solid, pattern };
  Kind kind = Kind::none;
  std::uint32_t zero = 0;  // the solid pixel, or the pattern's 0 bits
  std::uint32_t one = 0;
  const std::uint8_t* rows = nullptr;  // pattern: bit 7 - (x mod 8) of rows[y mod 8]
  bool xor_pixels = false;
};

// How an outline is drawn: `width` 0 draws none. A polyline's steps (see polyline) are
// numbered from 0 along the whole polyline; step k is drawn when bit 15 - (k mod 16) of
// `pattern` is set (0xFFFF: every step). Arcs and ellipses draw every pixel. With
// `xor_pixels` each pixel drawn is exclusive-ored with `pixel` instead of set to it,
// and a polyline touches each pixel once.
struct Stroke {
  std::uint32_t pixel = 0;
  int width = 1;
  std::uint16_t pattern = 0xFFFF;
  bool xor_pixels = false;
};

// Each figure returns the area of the target it wrote (empty when nothing), for the
// presentation of window contexts.

// The open polyline through `count` points. A 1-pixel stroke sets, per segment, one
// pixel per step along the major axis from the start point up to but not including the
// end point, the minor coordinate rounded to the nearest pixel (ties to the smaller).
// Wider strokes are round-capped and round-joined: every pixel whose centre lies
// closer than width / 2 to a segment; with a pattern, such a pixel is drawn when for a
// segment whose stroke holds it the step of its major coordinate along that segment
// (clamped to the segment's first and last step) is drawn, so dashes are cut across
// the major axis. Every point
// is moved by `offset` first (a context's origin), in 64 bits.
Rect polyline(const Target& target, const Point* points, int count, const Stroke& stroke,
              WidePoint offset = {});

// The ellipse inside `box` (corners in any order; a box of zero width or height draws
// nothing): its region is the pixels of the box whose centres lie inside or on the
// ellipse; the outline is the region's pixels that have a 4-neighbour outside it (for
// wider strokes, outside the region of the box inset by width - 1); the rest of the
// region is painted with `inside`.
Rect ellipse(const Target& target, const WideRect& box, const Stroke& outline, const Paint& inside);

// The start and end points of an arc or a pie (ArcEnds, types.h). `rays`: points the
// rays from the box centre go through. `pixels`: pixels of the figure, as the classic
// screen's arcs end where their end points were computed: the rays go from the box
// centre through the centres of the two pixels, each of which is drawn and joined to
// the outline by the 1-pixel line from it to the pixel where its ray leaves the ellipse
// (as for pie below; both ends drawn), and a pie's radii end at them.

// The outline pixels of the same ellipse whose angle, seen from the box centre with y
// turned up, lies from the ray through `start` up to but not including the ray through
// `end`, counter-clockwise. Equal rays draw the whole outline (with `pixels` ends, and
// the one end joined to it).
Rect arc(const Target& target, const WideRect& box, WidePoint start, WidePoint end,
         const Stroke& outline, ArcEnds ends = ArcEnds::rays);

// One pixel, when inside the target.
Rect set_pixel(const Target& target, int x, int y, std::uint32_t pixel);

// The pie of the ellipse inside `box`: the region's pixels whose angle lies in the arc's
// range (as for arc) are painted with `inside`, the arc's pixels with the stroke, and
// the two radii from the centre pixel (column (l + r) / 2 and row (t + b) / 2, rounded
// down) to the pixels where the rays leave the ellipse are drawn with the stroke, both
// ends included; equal rays give the whole ellipse and one radius. With `pixels` ends
// the radii go to the end pixels, each joined to the outline as an arc's are.
Rect pie(const Target& target, const WideRect& box, WidePoint start, WidePoint end,
         const Stroke& outline, const Paint& inside, ArcEnds ends = ArcEnds::rays);

// The polygon through `count` points, closed back to the first: its inside by the
// even-odd rule painted with `inside`, then its outline, the closed polyline, with the
// stroke. As for polylines a point is a pixel's centre: pixel (x, y) is inside when an
// odd number of edges cross row y at or left of x, where an edge crosses the rows from
// its lower end's up to but not including its upper end's, and a crossing at X counts
// for the pixels from ceil(X) on. Throws std::bad_alloc when a polygon of many points
// finds no memory for its crossings (before anything is drawn). The points are moved by
// `offset` first, in 64 bits.
Rect polygon(const Target& target, const Point* points, int count, const Stroke& outline,
             const Paint& inside, WidePoint offset = {});

// The 4-connected area around (x, y), inside `limit` (clipped to the target), of the
// pixels whose colour differs from `border`, painted with `paint`. On an indexed target
// a border that carries an index is that index: the pixels drawn in it stop the fill,
// and pixels of its colour in another index or as a direct colour do not. The search
// keeps one bit per pixel of the limit for the pixels it has taken and reads only the
// others, so the paint's own pixels never stop or reopen it. It keeps at most
// `max_pending` runs waiting to be scanned (those taken meanwhile from another side are
// dropped when the list is full); when it needs more it stops, what it has painted
// stays, and `complete` is false. A start outside the limit or on the border colour, or
// a paint of none, paints nothing. Throws std::bad_alloc when the search finds no memory
// (before anything is drawn).
struct FloodResult {
  Rect area;  // what was painted
  bool complete = true;
};
FloodResult flood_fill(const Target& target, const Rect& limit, int x, int y, std::uint32_t border,
                       const Paint& paint, int max_pending);

// Columns x0..x1-1 of row y (inside the target) painted with `paint`, its pattern
// aligned to the target's origin.
void paint_span(const Target& target, const Paint& paint, int y, int x0, int x1);

// The pixel value at (x, y) (its colour, 0x00RRGGBB), or false when the point lies
// outside the target.
bool get_pixel(const Target& target, int x, int y, std::uint32_t& pixel);
// The pixel value at (x, y) as the target holds it (an indexed pixel with its index in
// the top byte), or false when the point lies outside the target.
bool get_stored_pixel(const Target& target, int x, int y, std::uint32_t& pixel);

// The span writers of every fill and figure (x0 >= 0): row[x] = cycle[x & 7], and
// row[x] = pixel, for x = x0..x1-1.
void paint_row(std::uint32_t* row, int x0, int x1, const std::uint32_t cycle[8]);
void fill_run(std::uint32_t* row, int x0, int x1, std::uint32_t pixel);

}  // namespace plat::raster

// ---- glyphs -------------------------------------------------------------------------

namespace plat::raster {}  // namespace plat::raster

// ---- blocks of pixels in memory -----------------------------------------------------

namespace plat::raster {

// A block of 32-bit pixels (0x00RRGGBB) in memory that a figure does not own: `stride`
// pixels per row. Its bytes are read with memcpy, so it needs no alignment.
struct Block {
  const void* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
};

// How a block's pixel s meets the target's pixel d; every result keeps to 24 bits. In an
// indexed target a block pixel that carries one of the target's indices (as a block
// read out of an indexed target does) meets an indexed pixel in index space: the result
// is the pixel of the index that the operation gives on the two indices (within the
// target's index_count, so inverse_copy of index i is index_count - 1 - i), and copy
// gives the target's pixel of the block's index; any other pair meets in colours, as
// in a target of direct colours, and gives a direct colour.
enum class BlockOp { copy, invert, merge, mask, inverse_copy };  // s, d^s, d|s, d&s, ~s

// Writes the width by height block at (x, y) of `source` into `out`, rows of `width`
// pixels packed one after the other, as the source holds them (indices in the top
// bytes of an indexed source's pixels); pixels outside the source come out 0. `out`
// needs no alignment.
void read_block(const Target& source, int x, int y, int width, int height, void* out);

// Paints the part `from` of `source` (clipped to the source) stretched over `box` of
// the target, only inside `clip` and the target. Target pixel (x, y) of the box takes
// the source pixel nearest to the point of the source that its centre maps to: column
// from.left + floor((2 (x - box.left) + 1) * from_width / (2 * box_width)), rows alike.
// Nothing is drawn for an empty box or source part, or a source wider or higher than
// 2^28 pixels that must be scaled. Returns the target area written.
Rect stretch_block(const Target& target, const WideRect& box, const Rect& clip, const Block& source,
                   const Rect& from, BlockOp op);

}  // namespace plat::raster
