// Fuzz target: the readers of the bitmap and stroke fonts' files on any bytes.
//
// The first byte chooses the reader (even: PSF, odd: JHF), the rest is the file. A
// file is read or refused with a reason; what is read must hold together: a PSF
// font's bitmaps are its glyphs' size, its table names only its glyphs, in order of
// the characters, each once, every pixel of its last glyph within them; a JHF font's glyphs name
// only its strokes, and its strokes only its points, at least one each. Any crash or sanitizer
// report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fonts/jhf_reader.h"
#include "fonts/psf_reader.h"
#include "fuzz_budget.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void psf(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto font = plat::psf::read({data, size}, error);
  if (!font) {
    check(!error.empty());
    return;
  }
  check(font->width >= 1 && font->width <= plat::psf::max_glyph_pixels);
  check(font->height >= 1 && font->height <= plat::psf::max_glyph_pixels);
  check(font->bitmaps.size() ==
        static_cast<std::size_t>(font->glyph_count) * font->height * font->bytes_per_row);
  for (std::size_t i = 0; i < font->unicode.size(); ++i) {
    check(font->unicode[i].second >= 0 && font->unicode[i].second < font->glyph_count);
    check(i == 0 || font->unicode[i - 1].first < font->unicode[i].first);
    check(font->glyph_of(font->unicode[i].first) == font->unicode[i].second);
  }
  // Every pixel of the last glyph is within the bitmaps.
  static volatile int inked = 0;
  for (int y = 0; y < font->height; ++y)
    for (int x = 0; x < font->width; ++x) inked = inked + font->pixel(font->glyph_count - 1, x, y);
}

void jhf(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto font =
      plat::jhf::read(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!font) {
    check(error.rfind("line ", 0) == 0);
    return;
  }
  std::size_t strokes = 0;
  for (const plat::jhf::Glyph& g : font->glyphs) {
    check(g.first_stroke == static_cast<int>(strokes) && g.stroke_count >= 0);
    strokes += static_cast<std::size_t>(g.stroke_count);
  }
  check(strokes == font->strokes.size());
  std::size_t points = 0;
  for (const plat::jhf::Stroke& s : font->strokes) {
    check(s.first_point == static_cast<int>(points) && s.point_count >= 1);
    points += static_cast<std::size_t>(s.point_count);
  }
  check(points == font->points.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::set_budget("font_files", 2, 16);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::BudgetedInput budget;
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    psf(data + 1, size - 1);
  else
    jhf(data + 1, size - 1);
  return 0;
}
