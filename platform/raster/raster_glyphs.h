// Glyph shading: a glyph's coverage blended into the target toward the ink, inline so
// that text out shades each glyph without a call. A glyph that lies whole on the background colour
// is shaded eight (or four) pixels at a time from its coverage alone, in exact integer arithmetic,
// with 256-bit registers where the processor has AVX2; any other blends each pixel with what lies
// beneath.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/raster.h"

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
  bool indexed;  // the ink or the background carries an index (see shade_indexed_glyph)
  // The base and step of t for four pixels of four 16-bit channels (blue, green, red,
  // and a fourth whose constants are 0, so it comes out 0), and for eight pixels of
  // each channel.
  alignas(32) std::int16_t pixel_base[16] = {}, pixel_step[16] = {};
  alignas(16) std::int16_t channel_base[3][8] = {}, channel_step[3][8] = {};
};

namespace glyph_detail {

// What lies beneath, moved toward `ink` by coverage / 255, each channel rounded.
inline std::uint32_t blend(std::uint32_t under, std::uint32_t ink, unsigned coverage) {
  const unsigned rest = 255 - coverage;
  std::uint32_t rb = (ink & 0xFF00FFu) * coverage + (under & 0xFF00FFu) * rest + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t g = ((ink >> 8) & 0xFFu) * coverage + ((under >> 8) & 0xFFu) * rest + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return rb | (g << 8);
}

// The shader's constants in 128-bit registers, made at the start of each glyph so
// that they stay in registers over its rows. The arithmetic is described at
// GlyphShader.
class Shader {
 public:
  static constexpr int group = 8;

  explicit Shader(const GlyphShader& s) : ink_(s.ink), bk_(s.background), indexed_(s.indexed) {
#if defined(__SSE2__)
    for (int i = 0; i < 3; ++i) {
      base_[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(s.channel_base[i]));
      step_[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(s.channel_step[i]));
    }
#endif
  }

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
  // pixel blend would. Never when the ink or the background carries an index: put8
  // writes colours alone, which would drop the index of the pixels a glyph leaves
  // uncovered or covers whole.
  bool background8(const std::uint32_t* row) const {
    if (indexed_) return false;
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
  bool indexed_;
};

static_assert(Shader::group == glyph_span_group);

// A glyph at (left, top), at least four columns wide, that lies inside the target on
// nothing but the background colour: each row's span is shaded a group at a time,
// the last group ending at the span's end (writing again what the one before it
// wrote when the length is no multiple of the group).
template <int group>
inline void shade_rows(const Target& t, const GlyphCoverage& g, int left, int top,
                       const Shader& shader) {
  // Kept in locals: the stores may alias anything, so fields would be read again.
  const std::ptrdiff_t stride = t.stride;
  const int width = g.width;
  std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(top) * stride + left;
  const std::uint8_t* cover = g.values;
  const auto put = [&](int i) {
    if constexpr (group == 8)
      shader.put8(row + i, cover + i);
    else
      shader.put4(row + i, cover + i);
  };
  for (const Span *span = g.spans, *end = g.spans + g.rows; span != end; ++span) {
    const Span s = *span;
    if (s.length > 0) {
      const int last = s.left + s.length - group;
      for (int i = s.left; i < last; i += group) put(i);
      put(last);
    }
    row += stride;
    cover += width;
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

__attribute__((target("avx2"))) inline void shade_rows_avx2(const Target& t, const GlyphCoverage& g,
                                                            int left, int top,
                                                            const GlyphShader& shader) {
  Wide w;
  w.base = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shader.pixel_base));
  w.step = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shader.pixel_step));
  w.divide = _mm256_set1_epi16(static_cast<short>(0x8081));
  // Coverage bytes 0..3 (and 4..7) spread to four 16-bit lanes each; -1 gives 0.
  w.low = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,  //
                           2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1);
  w.high = _mm256_setr_epi8(4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1,  //
                            6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const std::ptrdiff_t stride = t.stride;
  const int width = g.width;
  std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(top) * stride + left;
  const std::uint8_t* cover = g.values;
  for (const Span *span = g.spans, *end = g.spans + g.rows; span != end; ++span) {
    const Span s = *span;
    if (s.length > 0) {
      const int last = s.left + s.length - 8;
      for (int i = s.left; i < last; i += 8) wide_put8(row + i, cover + i, w);
      wide_put8(row + last, cover + last, w);
    }
    row += stride;
    cover += width;
  }
}

// Whether the processor has AVX2 (read once, at start-up).
extern const bool g_avx2;
#endif

}  // namespace glyph_detail

// shade_glyph's way when the ink or the background carries an index: the glyph blended
// (raster_glyphs.cpp), so that the pixels it leaves uncovered or covers whole keep theirs.
void shade_indexed_glyph(const Target& t, const GlyphCoverage& g, int left, int top,
                         const GlyphShader& shader);

// A glyph at (left, top), at least four columns wide, that lies inside the target on
// nothing but the background colour: each row's span is shaded from its coverage alone
// (but see shade_indexed_glyph).
inline void shade_glyph(const Target& t, const GlyphCoverage& g, int left, int top,
                        const GlyphShader& shader) {
  if (shader.indexed) [[unlikely]] {
    shade_indexed_glyph(t, g, left, top, shader);
    return;
  }
  if (g.width < 8) {
    glyph_detail::shade_rows<4>(t, g, left, top, glyph_detail::Shader(shader));
    return;
  }
#if defined(__x86_64__) && defined(__GNUC__)
  if (glyph_detail::g_avx2) {
    glyph_detail::shade_rows_avx2(t, g, left, top, shader);
    return;
  }
#endif
  glyph_detail::shade_rows<8>(t, g, left, top, glyph_detail::Shader(shader));
}

// Any other glyph, its rectangle at (left, top) clipped to `area` (inside the target):
// each pixel of a row's span is blended from what lies beneath (coverage 0 leaves it as
// it is), eight at a time from coverage alone where all eight still hold the
// background colour. A blended pixel is a direct colour; a fully covered one takes the
// ink as it is (with its index, on an indexed target).
inline void blend_glyph(const Target& t, const GlyphCoverage& g, const Rect& area,
                        std::int64_t left, std::int64_t top, const GlyphShader& glyph_shader) {
  const glyph_detail::Shader shader(glyph_shader);
  const int gl = static_cast<int>(left - area.left);  // the glyph's column 0, from area.left
  const int cols = area.right - area.left;
  const std::uint32_t ink = shader.ink();
  // Kept in locals: the stores may alias anything, so fields would be read again.
  const Span* const spans = g.spans;
  const std::uint8_t* const values = g.values;
  const std::size_t width = static_cast<std::size_t>(g.width);
  std::uint32_t* const pixels = t.pixels + area.left;
  const std::ptrdiff_t stride = t.stride;
  for (int y = area.top; y < area.bottom; ++y) {
    const std::size_t j = static_cast<std::size_t>(y - top);
    const Span span = spans[j];
    // The span's columns from area.left, clipped to the area.
    const int from = std::max(gl + span.left, 0);
    const int to = std::min(gl + span.left + span.length, cols);
    if (from >= to) continue;
    const std::uint8_t* cover = values + j * width + (from - gl);
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride + from;
    const int n = to - from;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      if (shader.background8(row + i)) {
        shader.put8(row + i, cover + i);
        continue;
      }
      for (int k = i; k < i + 8; ++k)
        if (const unsigned c = cover[k]; c != 0)
          row[k] = c == 255 ? ink : glyph_detail::blend(row[k], ink, c);
    }
    for (; i < n; ++i)
      if (const unsigned c = cover[i]; c != 0)
        row[i] = c == 255 ? ink : glyph_detail::blend(row[i], ink, c);
  }
}

}  // namespace plat::raster
