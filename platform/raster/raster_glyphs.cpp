// Glyph shading's constants: the shader's, made once per string, and whether the
// processor has AVX2; and the shading of a glyph whose colours carry indices.
#include "raster/raster_glyphs.h"

namespace plat::raster {

GlyphShader::GlyphShader(std::uint32_t ink_pixel, std::uint32_t background_pixel)
    : ink(ink_pixel),
      background(background_pixel),
      indexed(has_index(ink_pixel | background_pixel)) {
  for (int i = 0; i < 3; ++i) {
    const int a = static_cast<int>((ink >> (8 * i)) & 0xFF);
    const int b = static_cast<int>((background >> (8 * i)) & 0xFF);
    for (int p = 0; p < 4; ++p) {
      pixel_base[4 * p + i] = static_cast<std::int16_t>(b * 255 + 127);
      pixel_step[4 * p + i] = static_cast<std::int16_t>(a - b);
    }
    for (int p = 0; p < 8; ++p) {
      channel_base[i][p] = static_cast<std::int16_t>(b * 255 + 127);
      channel_step[i][p] = static_cast<std::int16_t>(a - b);
    }
  }
}

void shade_indexed_glyph(const Target& t, const GlyphCoverage& g, int left, int top,
                         const GlyphShader& shader) {
  blend_glyph(t, g, Rect{left, top, left + g.width, top + g.rows}, left, top, shader);
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace glyph_detail {
extern const bool g_avx2;
const bool g_avx2 = [] {
  __builtin_cpu_init();  // this may run before the library's own start-up code
  return __builtin_cpu_supports("avx2") != 0;
}();
}  // namespace glyph_detail
#endif

}  // namespace plat::raster
