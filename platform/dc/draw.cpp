// Figures through device contexts: the context's pen, brush and colours turned into
// the rasterizer's strokes and paints, and the area drawn handed on for presentation.
#include "platform/draw.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "internal.h"
#include "platform/dc.h"
#include "platform/objects.h"

namespace plat {

namespace {

// The selected pen as a stroke in the context's mix mode; a null pen draws nothing
// (width 0).
raster::Stroke stroke_of(Dc* dc) {
  const Pen* pen = dc->pen;
  if (pen == nullptr || pen->style == Pen::Style::null) return raster::Stroke{0, 0};
  return raster::Stroke{pixel_of(dc, pen->colour), pen->width, pen->pattern,
                        dc->rop2 == Rop2::xor_pen};
}

// A box of a figure moved to the target's pixels. Coordinates are first kept within
// 2^40 of the origin, as the rasterizer keeps them, so the sums stay exact.
WideRect moved(const WideRect& box, const Placement& p) {
  auto m = [](std::int64_t v, std::int64_t d) {
    constexpr std::int64_t limit = std::int64_t{1} << 40;
    return std::clamp(v, -limit, limit) + d;
  };
  return WideRect{m(box.left, p.dx), m(box.top, p.dy), m(box.right, p.dx), m(box.bottom, p.dy)};
}
WidePoint moved(WidePoint point, const Placement& p) {
  const WideRect r = moved(WideRect{point.x, point.y, point.x, point.y}, p);
  return WidePoint{r.left, r.top};
}

// The selected brush as a paint in the context's mix mode: a monochrome pattern takes
// the text colour for its 0 bits and the background colour for its 1 bits.
raster::Paint paint_of(Dc* dc) {
  const Brush* brush = dc->brush;
  raster::Paint paint;
  if (brush == nullptr) return paint;
  paint.xor_pixels = dc->rop2 == Rop2::xor_pen;
  switch (brush->style) {
    case Brush::Style::null:
      break;
    case Brush::Style::solid:
      paint.kind = raster::Paint::Kind::solid;
      paint.zero = pixel_of(dc, brush->colour);
      break;
    case Brush::Style::pattern:
      paint.kind = raster::Paint::Kind::pattern;
      paint.zero = pixel_of(dc, dc->text_colour);
      paint.one = pixel_of(dc, dc->bk_colour);
      paint.rows = brush->rows;
      break;
  }
  return paint;
}

bool fail(Error e) {
  set_last_error(e);
  return false;
}

}  // namespace

bool polyline(Dc* dc, const Point* points, int count) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  if (points == nullptr || count < 0) return fail(Error::invalid_argument);
  ++counters().polylines;
  const Placement p = placement_of(dc);
  if (p.target.empty()) return true;
  drawn(dc,
        p.device(raster::polyline(p.target, points, count, stroke_of(dc), WidePoint{p.dx, p.dy})));
  return true;
}

bool arc(Dc* dc, const WideRect& box, WidePoint start, WidePoint end, ArcEnds ends) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  const Placement p = placement_of(dc);
  if (p.target.empty()) return true;
  drawn(dc, p.device(raster::arc(p.target, moved(box, p), moved(start, p), moved(end, p),
                                 stroke_of(dc), ends)));
  return true;
}

bool arc(Dc* dc, int left, int top, int right, int bottom, int xstart, int ystart, int xend,
         int yend) {
  return arc(dc, WideRect{left, top, right, bottom}, WidePoint{xstart, ystart},
             WidePoint{xend, yend});
}

bool ellipse(Dc* dc, const WideRect& box) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  const Placement p = placement_of(dc);
  if (p.target.empty()) return true;
  drawn(dc, p.device(raster::ellipse(p.target, moved(box, p), stroke_of(dc), paint_of(dc))));
  return true;
}

bool ellipse(Dc* dc, int left, int top, int right, int bottom) {
  return ellipse(dc, WideRect{left, top, right, bottom});
}

Colour set_pixel(Dc* dc, int x, int y, Colour colour) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return invalid_colour;
  }
  const Placement p = placement_of(dc);
  const std::uint32_t pixel = pixel_of(dc, colour);
  const std::int64_t tx = x + p.dx, ty = y + p.dy;
  // Outside the target (an empty one included): as unsigned, a negative is too large.
  if (static_cast<std::uint64_t>(tx) >= static_cast<std::uint64_t>(std::max(p.target.width, 0)) ||
      static_cast<std::uint64_t>(ty) >= static_cast<std::uint64_t>(std::max(p.target.height, 0)) ||
      p.target.pixels == nullptr)
    return invalid_colour;
  // A pixel that holds the value already is left alone: a program that draws the same
  // points every frame (a star field) adds no area to copy or present.
  std::uint32_t& at = p.target.pixels[ty * p.target.stride + tx];
  if (at == pixel) {
    drawn_nothing(dc);
    return pixel & raster::colour_mask;
  }
  at = pixel;
  const int dx = static_cast<int>(tx) + p.target.x, dy = static_cast<int>(ty) + p.target.y;
  drawn(dc, Rect{dx, dy, dx + 1, dy + 1});
  return pixel & raster::colour_mask;
}

bool pie(Dc* dc, const WideRect& box, WidePoint start, WidePoint end, ArcEnds ends) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  const Placement p = placement_of(dc);
  if (p.target.empty()) return true;
  drawn(dc, p.device(raster::pie(p.target, moved(box, p), moved(start, p), moved(end, p),
                                 stroke_of(dc), paint_of(dc), ends)));
  return true;
}

bool polygon(Dc* dc, const Point* points, int count, FillMode mode) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  if (points == nullptr || count < 0 || mode != FillMode::alternate)
    return fail(Error::invalid_argument);
  const Placement p = placement_of(dc);
  if (p.target.empty()) return true;
  try {
    drawn(dc, p.device(raster::polygon(p.target, points, count, stroke_of(dc), paint_of(dc),
                                       WidePoint{p.dx, p.dy})));
  } catch (const std::bad_alloc&) {
    return fail(Error::out_of_memory);
  }
  return true;
}

bool ext_flood_fill(Dc* dc, int x, int y, Colour colour, FloodType type, const Rect* within) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  if (type != FloodType::border) return fail(Error::invalid_argument);
  const raster::Target target = target_of(dc);
  if (target.empty()) return true;
  const Rect limit = within != nullptr ? *within : Rect{0, 0, target.width, target.height};
  try {
    const raster::FloodResult result = raster::flood_fill(target, limit, x, y, pixel_of(dc, colour),
                                                          paint_of(dc), flood_fill_pending);
    drawn(dc, result.area);
    if (!result.complete) return fail(Error::out_of_memory);
  } catch (const std::bad_alloc&) {
    return fail(Error::out_of_memory);
  }
  return true;
}

Colour get_pixel(Dc* dc, int x, int y) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return invalid_colour;
  }
  std::uint32_t pixel = 0;
  if (!raster::get_pixel(target_of(dc), x, y, pixel)) return invalid_colour;
  return pixel;
}

Colour get_pixel_colour(Dc* dc, int x, int y) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return invalid_colour;
  }
  const raster::Target target = target_of(dc);
  std::uint32_t pixel = 0;
  if (!raster::get_stored_pixel(target, x, y, pixel)) return invalid_colour;
  // Only a memory context's target is indexed, and then by its bitmap's bound entries.
  if (target.indexed() && raster::has_index(pixel) &&
      raster::index_of(pixel) < static_cast<unsigned>(target.index_count))
    return palette_index(dc->bitmap->bound->first + raster::index_of(pixel));
  return pixel & raster::colour_mask;
}

}  // namespace plat
