// Text out: the string's box placed by the alignment flags and turned with the font's
// escapement about the reference point, filled with the background colour, then the
// glyphs blended toward the text colour by their coverage. Strings turned by a
// multiple of 90 degrees are composed once per font, string and colours and then only
// copied (a program redraws the same few strings into both of its targets, frame after
// frame); the pixels are the same either way.
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "platform/fonts.h"
#include "platform/internal.h"
#include "platform/raster.h"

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
  double c = 1, s = 0;          // any other turn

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
  switch (font.turn()) {
    case 0:
      break;
    case 900:
      f.ic = 0, f.is = 1;
      break;
    case 1800:
      f.ic = -1, f.is = 0;
      break;
    case 2700:
      f.ic = 0, f.is = -1;
      break;
    default: {
      f.square = false;
      const double a = font.turn() * 3.14159265358979323846 / 1800.0;
      f.c = std::cos(a);
      f.s = std::sin(a);
    }
  }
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

void unite(Rect& all, const Rect& r) {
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
    raster::fill_solid(t, area, pixel);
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

// What lies beneath, moved toward `ink` by coverage / 255, each channel rounded.
inline std::uint32_t blend(std::uint32_t under, std::uint32_t ink, unsigned coverage) {
  const unsigned rest = 255 - coverage;
  std::uint32_t rb = (ink & 0xFF00FFu) * coverage + (under & 0xFF00FFu) * rest + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = ((ink >> 8) & 0xFFu) * coverage + ((under >> 8) & 0xFFu) * rest + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return rb | (g << 8);
}

void draw_glyph(const raster::Target& t, const Glyph& g, std::int64_t ox, std::int64_t oy,
                std::uint32_t ink, Rect& written) {
  if (g.width <= 0 || g.rows <= 0) return;
  const std::int64_t left = ox + g.left, top = oy - g.top;
  Rect area;
  if (!clip_wide(t, left, top, left + g.width, top + g.rows, area)) return;
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* cover = g.coverage.data() + (y - top) * g.width + (area.left - left);
    std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride;
    for (int x = area.left; x < area.right; ++x, ++cover) {
      const unsigned c = *cover;
      if (c == 0) continue;
      row[x] = c == 255 ? ink : blend(row[x], ink, c);
    }
  }
  unite(written, area);
}

// The string drawn straight into the target: the box, the lines (kept within the
// box), then each glyph.
void render(const raster::Target& t, Font& font, const Frame& f, const unsigned char* text,
            int length, std::int64_t width, std::uint32_t bk, std::uint32_t ink, Rect& written) {
  const std::int64_t top = -font.ascent(), bottom = font.descent();
  fill_in_frame(t, f, 0, top, width, bottom, bk, written);
  const int thickness = font.stroke_thickness();
  const auto line = [&](std::int64_t offset) {
    const std::int64_t from = std::max(top, offset - thickness / 2);
    const std::int64_t to = std::min(bottom, offset - thickness / 2 + thickness);
    fill_in_frame(t, f, 0, from, width, to, ink, written);
  };
  if (font.request.underline) line(font.underline_offset());
  if (font.request.strike_out) line(font.strike_out_offset());
  std::int64_t pen = 0;
  for (int i = 0; i < length; ++i) {
    const Glyph& g = font.glyph(text[i]);
    std::int64_t ox, oy;
    f.device(pen, 0, ox, oy);
    draw_glyph(t, g, ox, oy, ink, written);
    pen += g.advance;
  }
}

// ---- composed strings ----------------------------------------------------------------

// The device rectangle of the box of a square turn.
struct Box {
  std::int64_t left, top, right, bottom;
};
Box box_of(const Frame& f, const Font& font, std::int64_t width) {
  std::int64_t ax, ay, bx, by;
  f.device(0, -font.ascent(), ax, ay);
  f.device(width, font.descent(), bx, by);
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// A composed string: its box as drawn over the background colour, kept as one span
// per row from the first to the last pixel that differs from the background, and the
// glyphs that reach beyond the box, to be blended over whatever lies there.
struct Span {
  int left = 0, length = 0;
  std::size_t first = 0;  // into pixels
};
struct Overhang {
  unsigned char byte;
  std::int64_t x, y;  // the glyph's origin from the box's top left
};
struct Composed {
  std::uint64_t font = 0;  // serial; 0 is no font
  std::uint32_t ink = 0, bk = 0;
  std::string bytes;
  std::int64_t advance = 0;
  int width = 0, height = 0;
  std::vector<Span> rows;
  std::vector<std::uint32_t> pixels;
  std::vector<Overhang> overhangs;
  std::uint64_t used = 0;
};

// A few strings are kept, the least recently used replaced; boxes above the limit are
// always drawn straight.
constexpr int composed_count = 8;
constexpr std::int64_t composed_limit = 1 << 18;  // pixels
Composed g_composed[composed_count];
std::uint64_t g_uses = 0;

Composed* find_composed(const Font& font, std::uint32_t ink, std::uint32_t bk,
                        std::string_view bytes) {
  for (Composed& c : g_composed)
    if (c.font == font.serial && c.ink == ink && c.bk == bk && c.bytes == bytes) {
      c.used = ++g_uses;
      return &c;
    }
  return nullptr;
}

Composed& compose(Font& font, const Frame& f, const Box& box, const unsigned char* text, int length,
                  std::int64_t advance, std::uint32_t ink, std::uint32_t bk) {
  Composed* c = &g_composed[0];
  for (Composed& k : g_composed)
    if (k.used < c->used) c = &k;
  c->font = font.serial;
  c->ink = ink;
  c->bk = bk;
  c->bytes.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  c->advance = advance;
  c->width = static_cast<int>(box.right - box.left);
  c->height = static_cast<int>(box.bottom - box.top);
  c->used = ++g_uses;

  // Drawn straight into a bitmap of the box's size, the reference point moved with it.
  static std::vector<std::uint32_t> scratch;
  scratch.resize(static_cast<std::size_t>(c->width) * static_cast<std::size_t>(c->height));
  const raster::Target t{scratch.data(), c->width, c->height, c->width};
  Frame g = f;
  g.x -= box.left;
  g.y -= box.top;
  Rect ignored;
  render(t, font, g, text, length, advance, bk, ink, ignored);

  c->rows.assign(static_cast<std::size_t>(c->height), Span{});
  c->pixels.clear();
  for (int y = 0; y < c->height; ++y) {
    const std::uint32_t* row = scratch.data() + static_cast<std::size_t>(y) * c->width;
    int l = 0, r = c->width;
    while (l < r && row[l] == bk) ++l;
    while (r > l && row[r - 1] == bk) --r;
    if (l == r) continue;
    c->rows[static_cast<std::size_t>(y)] = Span{l, r - l, c->pixels.size()};
    c->pixels.insert(c->pixels.end(), row + l, row + r);
  }

  c->overhangs.clear();
  std::int64_t pen = 0;
  for (int i = 0; i < length; ++i) {
    const Glyph& glyph = font.glyph(text[i]);
    std::int64_t ox, oy;
    g.device(pen, 0, ox, oy);
    pen += glyph.advance;
    if (glyph.width <= 0 || glyph.rows <= 0) continue;
    const std::int64_t gl = ox + glyph.left, gt = oy - glyph.top;
    if (gl < 0 || gt < 0 || gl + glyph.width > c->width || gt + glyph.rows > c->height)
      c->overhangs.push_back(Overhang{text[i], ox, oy});
  }
  return *c;
}

// A composed string with its box's top left at (left, top).
void draw_composed(const raster::Target& t, Font& font, const Composed& c, std::int64_t left,
                   std::int64_t top, Rect& written) {
  Rect area;
  if (clip_wide(t, left, top, left + c.width, top + c.height, area)) {
    for (int y = area.top; y < area.bottom; ++y) {
      std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride;
      const Span& span = c.rows[static_cast<std::size_t>(y - top)];
      const std::int64_t s0 = std::clamp<std::int64_t>(left + span.left, area.left, area.right);
      const std::int64_t s1 =
          std::clamp<std::int64_t>(left + span.left + span.length, area.left, area.right);
      const int a = static_cast<int>(s0), b = static_cast<int>(s1);
      if (area.left < a) raster::fill_run(row, area.left, a, c.bk);
      if (a < b)
        std::memcpy(row + a, c.pixels.data() + span.first + (s0 - left - span.left),
                    static_cast<std::size_t>(b - a) * sizeof(std::uint32_t));
      if (b < area.right) raster::fill_run(row, b, area.right, c.bk);
    }
    unite(written, area);
  }
  // Glyph pixels beyond the box, blended over what lies there.
  for (const Overhang& o : c.overhangs) {
    const Glyph& g = font.glyph(o.byte);
    const std::int64_t gl = left + o.x + g.left, gt = top + o.y - g.top;
    Rect part;
    if (!clip_wide(t, gl, gt, gl + g.width, gt + g.rows, part)) continue;
    for (int y = part.top; y < part.bottom; ++y) {
      const bool in_rows = y >= top && y < top + c.height;
      const std::uint8_t* cover = g.coverage.data() + (y - gt) * g.width;
      std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride;
      for (int x = part.left; x < part.right; ++x) {
        if (in_rows && x >= left && x < left + c.width) continue;
        const unsigned k = cover[x - gl];
        if (k != 0) row[x] = k == 255 ? c.ink : blend(row[x], c.ink, k);
      }
    }
    unite(written, part);
  }
}

}  // namespace

bool text_out(Dc* dc, int x, int y, const char* bytes, int length) {
  if (dc == nullptr || length < 0 || (bytes == nullptr && length > 0)) {
    set_last_error(Error::invalid_argument);
    return false;
  }
  auto* font = static_cast<Font*>(dc->font);
  if (font == nullptr || !font->usable() || length == 0) return true;
  const raster::Target target = target_of(dc);
  if (target.empty()) return true;
  const auto* text = reinterpret_cast<const unsigned char*>(bytes);
  const std::uint32_t bk = resolve_colour(dc, dc->bk_colour);
  const std::uint32_t ink = resolve_colour(dc, dc->text_colour);
  Rect written;

  Composed* composed =
      find_composed(*font, ink, bk, std::string_view(bytes, static_cast<std::size_t>(length)));
  std::int64_t advance = 0;
  if (composed != nullptr) {
    advance = composed->advance;
  } else {
    for (int i = 0; i < length; ++i) advance += font->glyph(text[i]).advance;
  }
  const Frame frame = frame_for(*font, dc->text_align, x, y, advance);
  if (frame.square) {
    const Box box = box_of(frame, *font, advance);
    // A string is composed only when its box shows: one entirely off the target is
    // drawn straight, which clips it away before any per-pixel work.
    const std::int64_t w = box.right - box.left, h = box.bottom - box.top;
    Rect shown;
    if (composed == nullptr && w <= composed_limit && h <= composed_limit &&
        w * h <= composed_limit &&
        clip_wide(target, box.left, box.top, box.right, box.bottom, shown))
      composed = &compose(*font, frame, box, text, length, advance, ink, bk);
    if (composed != nullptr) {
      draw_composed(target, *font, *composed, box.left, box.top, written);
      if (written.left < written.right) drawn(dc, written);
      return true;
    }
  }
  render(target, *font, frame, text, length, advance, bk, ink, written);
  if (written.left < written.right) drawn(dc, written);
  return true;
}

}  // namespace plat
