// Text out: the string's box placed by the alignment flags and turned with the font's
// escapement about the reference point, filled with the background colour (unless the
// context's background mode is transparent), then each glyph of the font's table
// placed at its pen position and handed to the rasterizer, which blends it toward the
// text colour by its coverage (raster_glyphs.cpp). A glyph that lies whole on the
// freshly filled box (nearly every glyph) is shaded from its coverage alone; any other
// is blended with what lies beneath, its rectangle clipped once. A stroke font's glyphs
// are instead its strokes, drawn by the rasterizer's polylines one pixel wide, each
// stroke's last point set too. Nothing is kept from one call to the next.
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fonts/stroke_font.h"
#include "fonts/turn.h"
#include "internal.h"
#include "platform/dc.h"
#include "platform/fonts.h"
#include "raster/raster_glyphs.h"

namespace plat {

namespace {

// The text's own frame: u along the baseline from the first glyph's origin, v down
// from the baseline, both in pixels. A frame point lands on the device at
// (x, y) + turn(u - ru, v - rv), where (ru, rv) is the reference point in the frame and
// the turn is counter-clockwise on the screen.
struct Frame {
  std::int64_t x = 0, y = 0;    // the reference point on the device
  std::int64_t ru = 0, rv = 0;  // and in the frame
  bool square = true;           // a turn by a multiple of 90 degrees: exact integers
  int ic = 1, is = 0;           // its cosine and sine
  double c = 1, s = 0;          // the same for any turn

  void device(std::int64_t u, std::int64_t v, double& dx, double& dy) const {
    const double a = static_cast<double>(u - ru), b = static_cast<double>(v - rv);
    dx = static_cast<double>(x) + a * c + b * s;
    dy = static_cast<double>(y) - a * s + b * c;
  }
  void device(std::int64_t u, std::int64_t v, std::int64_t& dx, std::int64_t& dy) const {
    if (square) {
      const std::int64_t a = u - ru, b = v - rv;
      dx = x + a * ic + b * is;
      dy = y - a * is + b * ic;
      return;
    }
    double fx, fy;
    device(u, v, fx, fy);
    dx = static_cast<std::int64_t>(std::floor(fx + 0.5));
    dy = static_cast<std::int64_t>(std::floor(fy + 0.5));
  }
};

Frame frame_for(const Font& font, unsigned align, int x, int y, std::int64_t width) {
  Frame f;
  f.x = x;
  f.y = y;
  // Both fields are two bits wide: centre is 6 (right is 2), baseline 24 (bottom 8).
  switch (align & ta_center) {
    case ta_center:
      f.ru = width / 2;
      break;
    case ta_right:
      f.ru = width;
      break;
    default:
      f.ru = 0;
  }
  switch (align & ta_baseline) {
    case ta_baseline:
      f.rv = 0;
      break;
    case ta_bottom:
      f.rv = font.descent();
      break;
    default:
      f.rv = -font.ascent();
  }
  const Turn turn = turn_of(font.turn());
  f.square = turn.square;
  f.ic = turn.ic, f.is = turn.is;
  f.c = turn.c, f.s = turn.s;
  return f;
}

// Clips a box given in 64-bit device coordinates to the target.
bool clip_wide(const raster::Target& t, std::int64_t l, std::int64_t tp, std::int64_t r,
               std::int64_t b, Rect& out) {
  l = std::max<std::int64_t>(l, 0);
  tp = std::max<std::int64_t>(tp, 0);
  r = std::min<std::int64_t>(r, t.width);
  b = std::min<std::int64_t>(b, t.height);
  if (l >= r || tp >= b) return false;
  out = Rect{static_cast<int>(l), static_cast<int>(tp), static_cast<int>(r), static_cast<int>(b)};
  return true;
}

inline void unite(Rect& all, const Rect& r) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  if (all.left >= all.right) {
    all = r;
    return;
  }
  all.left = std::min(all.left, r.left);
  all.top = std::min(all.top, r.top);
  all.right = std::max(all.right, r.right);
  all.bottom = std::max(all.bottom, r.bottom);
}

// Fills the frame's rectangle u0..u1-1 by v0..v1-1 as it lies on the device: for a
// square turn the device rectangle its corners span, otherwise the pixels whose
// centres fall inside it.
void fill_in_frame(const raster::Target& t, const Frame& f, std::int64_t u0, std::int64_t v0,
                   std::int64_t u1, std::int64_t v1, std::uint32_t pixel, Rect& written) {
  if (u0 >= u1 || v0 >= v1) return;
  if (f.square) {
    std::int64_t ax, ay, bx, by;
    f.device(u0, v0, ax, ay);
    f.device(u1, v1, bx, by);
    Rect area;
    if (!clip_wide(t, std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), area))
      return;
    std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(area.top) * t.stride;
    for (int y = area.top; y < area.bottom; ++y, row += t.stride)
      raster::fill_run(row, area.left, area.right, pixel);
    unite(written, area);
    return;
  }
  double xs[4], ys[4];
  f.device(u0, v0, xs[0], ys[0]);
  f.device(u1, v0, xs[1], ys[1]);
  f.device(u0, v1, xs[2], ys[2]);
  f.device(u1, v1, xs[3], ys[3]);
  const auto wide = [](double v) {
    return static_cast<std::int64_t>(std::clamp(v, -9.0e15, 9.0e15));
  };
  Rect area;
  if (!clip_wide(t, wide(std::floor(*std::min_element(xs, xs + 4))),
                 wide(std::floor(*std::min_element(ys, ys + 4))),
                 wide(std::ceil(*std::max_element(xs, xs + 4))),
                 wide(std::ceil(*std::max_element(ys, ys + 4))), area))
    return;
  const double ru = static_cast<double>(f.ru), rv = static_cast<double>(f.rv);
  bool any = false;
  Rect painted{area.right, area.bottom, area.left, area.top};
  for (int py = area.top; py < area.bottom; ++py) {
    const double dy = py + 0.5 - static_cast<double>(f.y);
    std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(py) * t.stride;
    for (int px = area.left; px < area.right; ++px) {
      const double dx = px + 0.5 - static_cast<double>(f.x);
      const double u = ru + dx * f.c - dy * f.s, v = rv + dx * f.s + dy * f.c;
      if (u < static_cast<double>(u0) || u >= static_cast<double>(u1) ||
          v < static_cast<double>(v0) || v >= static_cast<double>(v1))
        continue;
      row[px] = pixel;
      any = true;
      painted.left = std::min(painted.left, px);
      painted.right = std::max(painted.right, px + 1);
      painted.top = std::min(painted.top, py);
      painted.bottom = std::max(painted.bottom, py + 1);
    }
  }
  if (any) unite(written, painted);
}

static_assert(Glyph::group == raster::glyph_span_group,
              "the glyph table's spans are as wide as the rasterizer shades them");

bool apart(const Rect& a, const Rect& b) {
  return a.left >= a.right || b.left >= b.right || a.right <= b.left || b.right <= a.left ||
         a.bottom <= b.top || b.bottom <= a.top;
}

// The box of an opaque string (what the fill wrote into `box`), then the underline and
// strike-out (kept within the box); true when there are lines.
bool box_and_lines(const raster::Target& t, const Font& font, const Frame& f, std::int64_t width,
                   bool opaque, std::uint32_t bk, std::uint32_t ink, Rect& box, Rect& written) {
  const std::int64_t top = -font.ascent(), bottom = font.descent();
  if (opaque) fill_in_frame(t, f, 0, top, width, bottom, bk, box);
  const int thickness = font.stroke_thickness();
  const auto line = [&](std::int64_t offset) {
    const std::int64_t from = std::max(top, offset - thickness / 2);
    const std::int64_t to = std::min(bottom, offset - thickness / 2 + thickness);
    fill_in_frame(t, f, 0, from, width, to, ink, written);
  };
  if (font.request.underline) line(font.underline_offset());
  if (font.request.strike_out) line(font.strike_out_offset());
  return font.request.underline || font.request.strike_out;
}

// A stroke font's string: after the box and lines, each glyph's strokes from its pen
// position.
void render_strokes(const raster::Target& t, Font& font, const Frame& f, const unsigned char* text,
                    int length, std::int64_t width, bool opaque, std::uint32_t bk,
                    std::uint32_t ink, Rect& written) {
  Rect box;
  box_and_lines(t, font, f, width, opaque, bk, ink, box, written);
  unite(written, box);
  const StrokeGlyphs& strokes = *font.strokes();
  const raster::Stroke stroke{ink, 1, 0xFFFF, false};
  std::int64_t pen = 0;
  for (int i = 0; i < length; ++i) {
    std::int64_t ox, oy;
    f.device(pen, 0, ox, oy);
    pen += font.glyph(text[i]).advance;
    const StrokeGlyphs::Shape& shape = strokes.shapes[text[i]];
    for (int r = shape.first_run; r < shape.first_run + shape.run_count; ++r) {
      const StrokeGlyphs::Run& run = strokes.runs[static_cast<std::size_t>(r)];
      const Point* points = strokes.points.data() + run.first;
      unite(written, raster::polyline(t, points, run.count, stroke, WidePoint{ox, oy}));
      // The polyline leaves out its last point.
      const std::int64_t x = ox + points[run.count - 1].x, y = oy + points[run.count - 1].y;
      if (x >= 0 && y >= 0 && x < t.width && y < t.height)
        unite(written, raster::set_pixel(t, static_cast<int>(x), static_cast<int>(y), ink));
    }
  }
}

// The string drawn straight into the target: the box, the lines (kept within the
// box), then each glyph.
void render(const raster::Target& t, Font& font, const Frame& f, const unsigned char* text,
            int length, std::int64_t width, bool opaque, std::uint32_t bk, std::uint32_t ink,
            Rect& written) {
  Rect box;  // what the fill wrote
  const bool lines = box_and_lines(t, font, f, width, opaque, bk, ink, box, written);
  // A glyph lies on the background alone when it is not clipped, the box of a square
  // turn (which fills its whole rectangle) holds it, no line crosses the box, and no
  // glyph before it reached into its rectangle.
  const bool plain = opaque && f.square && !lines;
  const raster::GlyphShader shader(ink, bk);
  Rect glyphs;  // the rectangles of the glyphs drawn so far
  std::int64_t pen = 0;
  for (int i = 0; i < length; ++i) {
    const Glyph& g = font.glyph(text[i]);
    std::int64_t ox, oy;
    f.device(pen, 0, ox, oy);
    pen += g.advance;
    if (g.width <= 0 || g.rows <= 0) continue;
    const std::int64_t left = ox + g.left, top = oy - g.top;
    const std::int64_t right = left + g.width, end = top + g.rows;
    const raster::GlyphCoverage coverage{g.coverage.data(), g.spans.data(), g.width, g.rows};
    Rect area;
    if (plain && g.width >= 4 && left >= box.left && top >= box.top && right <= box.right &&
        end <= box.bottom) {
      // Inside the box, so inside the target: no clipping.
      area = Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                  static_cast<int>(end)};
      if (apart(area, glyphs))
        raster::shade_glyph(t, coverage, area.left, area.top, shader);
      else
        raster::blend_glyph(t, coverage, area, left, top, shader);
    } else {
      if (!clip_wide(t, left, top, right, end, area)) continue;
      raster::blend_glyph(t, coverage, area, left, top, shader);
    }
    unite(glyphs, area);
  }
  unite(written, box);
  unite(written, glyphs);
}

}  // namespace

bool text_out(Dc* dc, int x, int y, const char* bytes, int length) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  if (length < 0 || (bytes == nullptr && length > 0)) {
    set_last_error(Error::invalid_argument);
    return false;
  }
  auto* font = static_cast<Font*>(dc->font);
  if (font == nullptr || !font->usable() || length == 0) return true;
  const Placement placement = placement_of(dc);
  const raster::Target& target = placement.target;
  if (target.empty()) return true;
  const auto* text = reinterpret_cast<const unsigned char*>(bytes);
  // Every glyph is in the font's table before anything is drawn.
  if (!font->render_glyphs(text, length)) {
    set_last_error(Error::out_of_memory);
    return false;
  }
  const std::uint32_t bk = pixel_of(dc, dc->bk_colour);
  const std::uint32_t ink = pixel_of(dc, dc->text_colour);
  Rect written;
  std::int64_t advance = 0;
  for (int i = 0; i < length; ++i) advance += font->glyph(text[i]).advance;
  Frame frame = frame_for(*font, dc->text_align, x, y, advance);
  frame.x += placement.dx;  // the reference point on the target's pixels
  frame.y += placement.dy;
  const bool opaque = dc->bk_mode != BkMode::transparent;
  if (font->kind() == FontKind::stroke)
    render_strokes(target, *font, frame, text, length, advance, opaque, bk, ink, written);
  else
    render(target, *font, frame, text, length, advance, opaque, bk, ink, written);
  if (written.left < written.right) drawn(dc, placement.device(written));
  return true;
}

}  // namespace plat
