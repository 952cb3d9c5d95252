// Text out: the string's box placed by the alignment flags and turned with the font's
// escapement about the reference point, filled with the background colour, then the
// glyphs blended toward the text colour by their coverage. Each call draws straight
// from the glyph table: the box row by row, then each glyph's rows over their inked
// spans, the glyph's rectangle clipped once. A glyph that lies whole on the freshly
// filled box (nearly every glyph) is shaded eight pixels at a time from its coverage
// alone, in exact integer arithmetic; any other blends each pixel with what lies
// beneath. Nothing is kept from one call to the next.
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dc.h"
#include "platform/fonts.h"
#include "internal.h"
#include "raster/raster.h"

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

inline void unite(Rect& all, const Rect& r) {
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

// What lies beneath, moved toward `ink` by coverage / 255, each channel rounded.
inline std::uint32_t blend(std::uint32_t under, std::uint32_t ink, unsigned coverage) {
  const unsigned rest = 255 - coverage;
  std::uint32_t rb = (ink & 0xFF00FFu) * coverage + (under & 0xFF00FFu) * rest + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = ((ink >> 8) & 0xFFu) * coverage + ((under >> 8) & 0xFFu) * rest + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return rb | (g << 8);
}

// The pixels of coverage values over the background colour, eight or four at a time,
// each channel exactly blend's: round((ink * c + bk * (255 - c)) / 255), which is
// floor(t / 255) for t = bk * 255 + 127 + (ink - bk) * c. t lies within 0..65535, so
// 16-bit lanes hold it exactly (wrapping on the way), and floor(t / 255) is
// (t * 0x8081) >> 23 for every such t.
class Shader {
 public:
  static constexpr int group = 8;

  Shader(std::uint32_t ink, std::uint32_t bk) : ink_(ink), bk_(bk) {
    for (int i = 0; i < 3; ++i) {
      const int a = static_cast<int>((ink >> (8 * i)) & 0xFF);
      const int b = static_cast<int>((bk >> (8 * i)) & 0xFF);
#if defined(__SSE2__)
      base_[i] = _mm_set1_epi16(static_cast<short>(b * 255 + 127));
      step_[i] = _mm_set1_epi16(static_cast<short>(a - b));
#endif
      for (int p = 0; p < 4; ++p) {
        pixel_base[4 * p + i] = static_cast<std::int16_t>(b * 255 + 127);
        pixel_step[4 * p + i] = static_cast<std::int16_t>(a - b);
      }
    }
  }

  // The same constants for four pixels of four 16-bit channels (the fourth channel's
  // are 0, so it comes out 0), for 256-bit registers.
  std::int16_t pixel_base[16] = {}, pixel_step[16] = {};

  // Pixels row[0..7] from cover[0..7].
  void put8(std::uint32_t* row, const std::uint8_t* cover) const {
#if defined(__SSE2__)
    const __m128i c = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cover)),
                                        _mm_setzero_si128());
    const __m128i bg = _mm_or_si128(channel(c, 0), _mm_slli_epi16(channel(c, 1), 8));
    const __m128i r = channel(c, 2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), _mm_unpacklo_epi16(bg, r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4), _mm_unpackhi_epi16(bg, r));
#else
    for (int i = 0; i < 8; ++i) row[i] = blend(bk_, ink_, cover[i]);
#endif
  }

  // Pixels row[0..3] from cover[0..3].
  void put4(std::uint32_t* row, const std::uint8_t* cover) const {
#if defined(__SSE2__)
    std::uint32_t four;
    std::memcpy(&four, cover, sizeof four);
    const __m128i c =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), _mm_setzero_si128());
    const __m128i bg = _mm_or_si128(channel(c, 0), _mm_slli_epi16(channel(c, 1), 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), _mm_unpacklo_epi16(bg, channel(c, 2)));
#else
    for (int i = 0; i < 4; ++i) row[i] = blend(bk_, ink_, cover[i]);
#endif
  }

  // Whether row[0..7] all hold the background colour, so that put8 gives each the
  // pixel blend would.
  bool background8(const std::uint32_t* row) const {
#if defined(__SSE2__)
    const __m128i bk = _mm_set1_epi32(static_cast<int>(bk_));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4));
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(a, bk), _mm_cmpeq_epi32(b, bk));
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    (void)row;
    return false;
#endif
  }

  std::uint32_t ink() const { return ink_; }

 private:
#if defined(__SSE2__)
  __m128i channel(__m128i c, int i) const {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, step_[i]), base_[i]);
    return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
  }
  __m128i base_[3], step_[3];
#endif
  std::uint32_t ink_, bk_;
};

// A glyph at (left, top), at least four columns wide, that lies inside the target on
// nothing but the background colour: each row's span is shaded a group at a time,
// the last group ending at the span's end (writing again what the one before it
// wrote when the length is no multiple of the group).
template <int group>
void shade_rows(const raster::Target& t, const Glyph& g, int left, int top, const Shader& shader) {
  std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(top) * t.stride + left;
  const std::uint8_t* cover = g.coverage.data();
  const auto put = [&](int i) {
    if constexpr (group == 8)
      shader.put8(row + i, cover + i);
    else
      shader.put4(row + i, cover + i);
  };
  for (const InkSpan& span : g.spans) {
    if (span.length > 0) {
      const int last = span.left + span.length - group;
      for (int i = span.left; i < last; i += group) put(i);
      put(last);
    }
    row += t.stride;
    cover += g.width;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// shade_rows<8> with 256-bit registers, four pixels of four 16-bit channels each:
// the same arithmetic in fewer instructions, on processors that have AVX2.
struct Wide {
  __m256i base, step, divide, low, high;
};

__attribute__((target("avx2"))) inline __m256i wide_channels(__m256i spread, const Wide& w) {
  const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(spread, w.step), w.base);
  return _mm256_srli_epi16(_mm256_mulhi_epu16(v, w.divide), 7);
}

__attribute__((target("avx2"))) inline void wide_put8(std::uint32_t* row, const std::uint8_t* cover,
                                                      const Wide& w) {
  const __m256i c =
      _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cover)));
  const __m256i packed = _mm256_packus_epi16(wide_channels(_mm256_shuffle_epi8(c, w.low), w),
                                             wide_channels(_mm256_shuffle_epi8(c, w.high), w));
  // packus works within each half: pixels 0-1, 4-5 | 2-3, 6-7.
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), _mm256_permute4x64_epi64(packed, 0xD8));
}

__attribute__((target("avx2"))) void shade_rows_avx2(const raster::Target& t, const Glyph& g,
                                                     int left, int top, const Shader& shader) {
  Wide w;
  w.base = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shader.pixel_base));
  w.step = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shader.pixel_step));
  w.divide = _mm256_set1_epi16(static_cast<short>(0x8081));
  // Coverage bytes 0..3 (and 4..7) spread to four 16-bit lanes each; -1 gives 0.
  w.low = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,  //
                           2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1);
  w.high = _mm256_setr_epi8(4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1,  //
                            6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(top) * t.stride + left;
  const std::uint8_t* cover = g.coverage.data();
  for (const InkSpan& span : g.spans) {
    if (span.length > 0) {
      const int last = span.left + span.length - 8;
      for (int i = span.left; i < last; i += 8) wide_put8(row + i, cover + i, w);
      wide_put8(row + last, cover + last, w);
    }
    row += t.stride;
    cover += g.width;
  }
}

const bool g_avx2 = [] {
  __builtin_cpu_init();  // this may run before the library's own start-up code
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

void shade_glyph(const raster::Target& t, const Glyph& g, int left, int top, const Shader& shader) {
  static_assert(Glyph::group == Shader::group);
  if (g.width < 8) {
    shade_rows<4>(t, g, left, top, shader);
    return;
  }
#if defined(__x86_64__) && defined(__GNUC__)
  if (g_avx2) {
    shade_rows_avx2(t, g, left, top, shader);
    return;
  }
#endif
  shade_rows<8>(t, g, left, top, shader);
}

// Any other glyph, its rectangle at (left, top) clipped to `area`: each pixel of a
// row's span is blended from what lies beneath (coverage 0 leaves it as it is), eight
// at a time through the shader where all eight still hold the background colour.
void blend_glyph(const raster::Target& t, const Glyph& g, const Rect& area, std::int64_t left,
                 std::int64_t top, const Shader& shader) {
  const int gl = static_cast<int>(left - area.left);  // the glyph's column 0, from area.left
  const int cols = area.right - area.left;
  const std::uint32_t ink = shader.ink();
  for (int y = area.top; y < area.bottom; ++y) {
    const std::size_t j = static_cast<std::size_t>(y - top);
    const InkSpan span = g.spans[j];
    // The span's columns from area.left, clipped to the area.
    const int from = std::max(gl + span.left, 0);
    const int to = std::min(gl + span.left + span.length, cols);
    if (from >= to) continue;
    const std::uint8_t* cover =
        g.coverage.data() + j * static_cast<std::size_t>(g.width) + (from - gl);
    std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride + area.left + from;
    const int n = to - from;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      if (shader.background8(row + i)) {
        shader.put8(row + i, cover + i);
        continue;
      }
      for (int k = i; k < i + 8; ++k)
        if (const unsigned c = cover[k]; c != 0) row[k] = c == 255 ? ink : blend(row[k], ink, c);
    }
    for (; i < n; ++i)
      if (const unsigned c = cover[i]; c != 0) row[i] = c == 255 ? ink : blend(row[i], ink, c);
  }
}

bool apart(const Rect& a, const Rect& b) {
  return a.left >= a.right || b.left >= b.right || a.right <= b.left || b.right <= a.left ||
         a.bottom <= b.top || b.bottom <= a.top;
}

// The string drawn straight into the target: the box, the lines (kept within the
// box), then each glyph.
void render(const raster::Target& t, Font& font, const Frame& f, const unsigned char* text,
            int length, std::int64_t width, std::uint32_t bk, std::uint32_t ink, Rect& written) {
  const std::int64_t top = -font.ascent(), bottom = font.descent();
  Rect box;  // what the fill wrote
  fill_in_frame(t, f, 0, top, width, bottom, bk, box);
  const int thickness = font.stroke_thickness();
  const auto line = [&](std::int64_t offset) {
    const std::int64_t from = std::max(top, offset - thickness / 2);
    const std::int64_t to = std::min(bottom, offset - thickness / 2 + thickness);
    fill_in_frame(t, f, 0, from, width, to, ink, written);
  };
  const bool lines = font.request.underline || font.request.strike_out;
  if (font.request.underline) line(font.underline_offset());
  if (font.request.strike_out) line(font.strike_out_offset());
  // A glyph lies on the background alone when it is not clipped, the box of a square
  // turn (which fills its whole rectangle) holds it, no line crosses the box, and no
  // glyph before it reached into its rectangle.
  const bool plain = f.square && !lines;
  const Shader shader(ink, bk);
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
    Rect area;
    if (plain && g.width >= 4 && left >= box.left && top >= box.top && right <= box.right &&
        end <= box.bottom) {
      // Inside the box, so inside the target: no clipping.
      area = Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                  static_cast<int>(end)};
      if (apart(area, glyphs))
        shade_glyph(t, g, area.left, area.top, shader);
      else
        blend_glyph(t, g, area, left, top, shader);
    } else {
      if (!clip_wide(t, left, top, right, end, area)) continue;
      blend_glyph(t, g, area, left, top, shader);
    }
    unite(glyphs, area);
  }
  unite(written, box);
  unite(written, glyphs);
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
  std::int64_t advance = 0;
  for (int i = 0; i < length; ++i) advance += font->glyph(text[i]).advance;
  const Frame frame = frame_for(*font, dc->text_align, x, y, advance);
  render(target, *font, frame, text, length, advance, bk, ink, written);
  if (written.left < written.right) drawn(dc, written);
  return true;
}

}  // namespace plat
