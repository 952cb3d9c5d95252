// Figures through device contexts: the context's pen, brush and colours turned into
// the rasterizer's strokes and paints, and the area drawn handed on for presentation.
#include "platform/draw.h"

#include <new>

#include "platform/dc.h"
#include "internal.h"
#include "platform/objects.h"

namespace plat {

namespace {

// The selected pen as a stroke; a null pen draws nothing (width 0).
raster::Stroke stroke_of(Dc* dc) {
  const Pen* pen = dc->pen;
  if (pen == nullptr || pen->style == Pen::Style::null) return raster::Stroke{0, 0};
  return raster::Stroke{resolve_colour(dc, pen->colour), pen->width};
}

// The selected brush as a paint: a monochrome pattern takes the text colour for its 0
// bits and the background colour for its 1 bits.
raster::Paint paint_of(Dc* dc) {
  const Brush* brush = dc->brush;
  raster::Paint paint;
  if (brush == nullptr) return paint;
  switch (brush->style) {
    case Brush::Style::null:
      break;
    case Brush::Style::solid:
      paint.kind = raster::Paint::Kind::solid;
      paint.zero = resolve_colour(dc, brush->colour);
      break;
    case Brush::Style::pattern:
      paint.kind = raster::Paint::Kind::pattern;
      paint.zero = resolve_colour(dc, dc->text_colour);
      paint.one = resolve_colour(dc, dc->bk_colour);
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
  const raster::Target target = target_of(dc);
  if (target.empty()) return true;
  drawn(dc, raster::polyline(target, points, count, stroke_of(dc)));
  return true;
}

bool arc(Dc* dc, const WideRect& box, WidePoint start, WidePoint end) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  const raster::Target target = target_of(dc);
  if (target.empty()) return true;
  drawn(dc, raster::arc(target, box, start, end, stroke_of(dc)));
  return true;
}

bool arc(Dc* dc, int left, int top, int right, int bottom, int xstart, int ystart, int xend,
         int yend) {
  return arc(dc, WideRect{left, top, right, bottom}, WidePoint{xstart, ystart},
             WidePoint{xend, yend});
}

bool ellipse(Dc* dc, const WideRect& box) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  const raster::Target target = target_of(dc);
  if (target.empty()) return true;
  drawn(dc, raster::ellipse(target, box, stroke_of(dc), paint_of(dc)));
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
  const raster::Target target = target_of(dc);
  const std::uint32_t pixel = resolve_colour(dc, colour);
  const Rect area = raster::set_pixel(target, x, y, pixel);
  if (area.left >= area.right) return invalid_colour;
  drawn(dc, area);
  return pixel;
}

bool pie(Dc* dc, const WideRect& box, WidePoint start, WidePoint end) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  const raster::Target target = target_of(dc);
  if (target.empty()) return true;
  drawn(dc, raster::pie(target, box, start, end, stroke_of(dc), paint_of(dc)));
  return true;
}

bool polygon(Dc* dc, const Point* points, int count, FillMode mode) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  if (points == nullptr || count < 0 || mode != FillMode::alternate)
    return fail(Error::invalid_argument);
  const raster::Target target = target_of(dc);
  if (target.empty()) return true;
  try {
    drawn(dc, raster::polygon(target, points, count, stroke_of(dc), paint_of(dc)));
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
    const raster::FloodResult result = raster::flood_fill(
        target, limit, x, y, resolve_colour(dc, colour), paint_of(dc), flood_fill_pending);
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

}  // namespace plat
