// The rasterizer: the pixel rules on 32-bit bitmaps (0x00RRGGBB, top-down rows).
// Every operation clips to the target before any per-pixel work, so any int argument
// costs only what its visible pixels cost and nothing is written outside the target.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace plat::raster {

struct Target {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
  bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
};

// Clips `rect` to the target; false when nothing of it is visible.
bool clip(const Target& target, Rect& rect);

// Columns left..right-1, rows top..bottom-1.
void fill_solid(const Target& target, Rect rect, std::uint32_t pixel);

// Pixel (x, y) takes bit 7 - (x mod 8) of rows[y mod 8], aligned to the target's
// origin: a 0 bit is painted `zero`, a 1 bit `one`.
void fill_pattern(const Target& target, Rect rect, const std::uint8_t rows[8],
                  std::uint32_t zero, std::uint32_t one);

// Copies the w by h block at (sx, sy) of `source` to (x, y) of `target`, only where
// both the source block and the target block lie inside their bitmaps. Returns the
// target area written (empty when nothing was).
Rect copy(const Target& target, int x, int y, int width, int height, const Target& source,
          int sx, int sy);

}  // namespace plat::raster

// ---- figures ------------------------------------------------------------------------

namespace plat::raster {

// How a figure's inside is painted: not at all, in one pixel value, or with an 8 by 8
// pattern aligned to the target's origin (a 0 bit painted `zero`, a 1 bit `one`).
struct Paint {
  enum class Kind { none, solid, pattern };
  Kind kind = Kind::none;
  std::uint32_t zero = 0;  // the solid pixel, or the pattern's 0 bits
  std::uint32_t one = 0;
  const std::uint8_t* rows = nullptr;  // pattern: bit 7 - (x mod 8) of rows[y mod 8]
};

// How an outline is drawn: `width` 0 draws none.
struct Stroke {
  std::uint32_t pixel = 0;
  int width = 1;
};

// Each figure returns the area of the target it wrote (empty when nothing), for the
// presentation of window contexts.

// The open polyline through `count` points. A 1-pixel stroke sets, per segment, one
// pixel per step along the major axis from the start point up to but not including the
// end point, the minor coordinate rounded to the nearest pixel (ties to the smaller).
// Wider strokes are round-capped and round-joined: every pixel whose centre lies
// closer than width / 2 to a segment.
Rect polyline(const Target& target, const Point* points, int count, const Stroke& stroke);

// The ellipse inside `box` (corners in any order; a box of zero width or height draws
// nothing): its region is the pixels of the box whose centres lie inside or on the
// ellipse; the outline is the region's pixels that have a 4-neighbour outside it (for
// wider strokes, outside the region of the box inset by width - 1); the rest of the
// region is painted with `inside`.
Rect ellipse(const Target& target, const WideRect& box, const Stroke& outline,
             const Paint& inside);

// The outline pixels of the same ellipse whose angle, seen from the box centre with y
// turned up, lies from the ray through `start` up to but not including the ray through
// `end`, counter-clockwise. Equal rays draw the whole outline.
Rect arc(const Target& target, const WideRect& box, WidePoint start, WidePoint end,
         const Stroke& outline);

// One pixel, when inside the target.
Rect set_pixel(const Target& target, int x, int y, std::uint32_t pixel);

// The pie of the ellipse inside `box`: the region's pixels whose angle lies in the arc's
// range (as for arc) are painted with `inside`, the arc's pixels with the stroke, and
// the two radii from the centre pixel (column (l + r) / 2 and row (t + b) / 2, rounded
// down) to the pixels where the rays leave the ellipse are drawn with the stroke, both
// ends included; equal rays give the whole ellipse and one radius.
Rect pie(const Target& target, const WideRect& box, WidePoint start, WidePoint end,
         const Stroke& outline, const Paint& inside);

// The polygon through `count` points, closed back to the first: its inside by the
// even-odd rule painted with `inside`, then its outline, the closed polyline, with the
// stroke. As for polylines a point is a pixel's centre: pixel (x, y) is inside when an
// odd number of edges cross row y at or left of x, where an edge crosses the rows from
// its lower end's up to but not including its upper end's, and a crossing at X counts
// for the pixels from ceil(X) on. Throws std::bad_alloc when a polygon of many points
// finds no memory for its crossings (before anything is drawn).
Rect polygon(const Target& target, const Point* points, int count, const Stroke& outline,
             const Paint& inside);

// The 4-connected area around (x, y), inside `limit` (clipped to the target), of the
// pixels whose colour differs from `border`, painted with `paint`. The search keeps
// one bit per pixel of the limit for the pixels it has taken and reads only the others,
// so the paint's own pixels never stop or reopen it. It keeps at most `max_pending`
// runs waiting to be scanned (those taken meanwhile from another side are dropped when
// the list is full); when it needs more it stops, what it has painted stays, and
// `complete` is false. A start outside the limit or on the border colour, or a paint
// of none, paints nothing. Throws std::bad_alloc when the search finds no memory
// (before anything is drawn).
struct FloodResult {
  Rect area;  // what was painted
  bool complete = true;
};
FloodResult flood_fill(const Target& target, const Rect& limit, int x, int y,
                       std::uint32_t border, const Paint& paint, int max_pending);

// Columns x0..x1-1 of row y (inside the target) painted with `paint`, its pattern
// aligned to the target's origin.
void paint_span(const Target& target, const Paint& paint, int y, int x0, int x1);

// The pixel value at (x, y), or false when the point lies outside the target.
bool get_pixel(const Target& target, int x, int y, std::uint32_t& pixel);

// The span writers of every fill and figure (x0 >= 0): row[x] = cycle[x & 7], and
// row[x] = pixel, for x = x0..x1-1.
void paint_row(std::uint32_t* row, int x0, int x1, const std::uint32_t cycle[8]);
void fill_run(std::uint32_t* row, int x0, int x1, std::uint32_t pixel);

}  // namespace plat::raster

// ---- glyphs -------------------------------------------------------------------------

namespace plat::raster {

// The shading groups of glyph rows: each row's span of a glyph at least this wide
// covers at least this many columns (see GlyphCoverage).
inline constexpr int glyph_span_group = 8;

// A glyph's coverage as the rasterizer shades it: `rows` rows of `width` values, top row
// first (0 = none, 255 = full), and one span per row. A row's span holds all of its
// nonzero coverage and, for a glyph at least glyph_span_group columns wide, covers at
// least that many columns; for a narrower one, the whole width (length 0: the row has
// no coverage).
struct GlyphCoverage {
  const std::uint8_t* values = nullptr;
  const Span* spans = nullptr;
  int width = 0, rows = 0;
};

// Shading toward the ink over the background colour: each channel becomes
// round((ink * c + background * (255 - c)) / 255) for coverage c, computed as
// floor(t / 255) for t = background * 255 + 127 + (ink - background) * c. t lies within
// 0..65535, so 16-bit lanes hold it exactly (wrapping on the way), and floor(t / 255)
// is (t * 0x8081) >> 23 for every such t. The constants are made once per string.
struct GlyphShader {
  GlyphShader(std::uint32_t ink, std::uint32_t background);
  std::uint32_t ink, background;
  // The base and step of t for four pixels of four 16-bit channels (blue, green, red,
  // and a fourth whose constants are 0, so it comes out 0), and for eight pixels of
  // each channel.
  alignas(32) std::int16_t pixel_base[16] = {}, pixel_step[16] = {};
  alignas(16) std::int16_t channel_base[3][8] = {}, channel_step[3][8] = {};
};

// A glyph at (left, top), at least four columns wide, that lies inside the target on
// nothing but the background colour: each row's span is shaded from its coverage alone.
void shade_glyph(const Target& target, const GlyphCoverage& glyph, int left, int top,
                 const GlyphShader& shader);

// Any other glyph, its rectangle at (left, top) clipped to `area` (inside the target):
// each pixel of a row's span is blended from what lies beneath (coverage 0 leaves it as
// it is), eight at a time from coverage alone where all eight still hold the
// background colour.
void blend_glyph(const Target& target, const GlyphCoverage& glyph, const Rect& area,
                 std::int64_t left, std::int64_t top, const GlyphShader& shader);

}  // namespace plat::raster
