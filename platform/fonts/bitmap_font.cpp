// Bitmap fonts: the measures of a bitmap face at a whole scale, and each glyph made
// from the face's bits, every bit a scale by scale block, turned by the escapement. A
// device pixel takes the glyph's bit whose block holds the pixel's centre, seen in the
// text's own frame (for a turn by a multiple of 90 degrees exactly the turned blocks).
#include <algorithm>
#include <cmath>
#include <new>

#include "fonts/font_files.h"
#include "fonts/glyph_spans.h"
#include "fonts/turn.h"
#include "internal.h"
#include "platform/fonts.h"

namespace plat {

Font::Font(FontRequest r, const BitmapFace* face) : Font(std::move(r)) {
  if (face == nullptr) return;
  bitmap_ = face;
  const int scale = std::clamp(request.scale, 1, max_font_pixels / std::max(face->height, 1));
  ascent_ = face->ascent * scale;
  descent_ = (face->height - face->ascent) * scale;
  em_height_ = face->height * scale;
  em_width_ = face->width * scale;
  stroke_thickness_ = scale;
  // The underline fills the rows just below the baseline; the strike-out crosses the
  // middle of the lowercase letters.
  underline_offset_ = scale / 2;
  strike_out_offset_ = -ascent_ * 3 / 8;
}

const Glyph& Font::render_bitmap_glyph(unsigned char byte) {
  Glyph& kept = glyphs_[byte];
  const BitmapFace& face = *bitmap_;
  const int scale = static_cast<int>(em_height_ / std::max(face.height, 1));
  const int cell_width = face.width * scale;
  Glyph g;
  g.rendered = true;
  g.advance = cell_width;
  // The cell in the text's frame: u 0 .. cell_width along the baseline, v -ascent ..
  // descent down from it; a frame point (u, v) lies at (u c + v s, -u s + v c) from
  // the origin on the device.
  const Turn turn = turn_of(turn_);
  const double c = turn.c, s = turn.s;
  const double us[2] = {0, static_cast<double>(cell_width)};
  const double vs[2] = {static_cast<double>(-ascent_), static_cast<double>(descent_)};
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const double u : us)
    for (const double v : vs) {
      x0 = std::min(x0, u * c + v * s), x1 = std::max(x1, u * c + v * s);
      y0 = std::min(y0, -u * s + v * c), y1 = std::max(y1, -u * s + v * c);
    }
  const int left = static_cast<int>(std::floor(x0 + 1e-9)),
            right = static_cast<int>(std::ceil(x1 - 1e-9));
  const int top = static_cast<int>(std::floor(y0 + 1e-9)),
            bottom = static_cast<int>(std::ceil(y1 - 1e-9));
  g.left = left;
  g.top = -top;
  g.width = right - left;
  g.rows = bottom - top;
  try {
    g.coverage.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows), 0);
    g.spans.resize(static_cast<std::size_t>(g.rows));
  } catch (const std::bad_alloc&) {
    set_last_error(Error::out_of_memory);
    return kept;
  }
  for (int y = 0; y < g.rows; ++y) {
    std::uint8_t* out = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
    const double dy = top + y + 0.5;
    for (int x = 0; x < g.width; ++x) {
      const double dx = left + x + 0.5;
      const double u = dx * c - dy * s, v = dx * s + dy * c + ascent_;
      if (u < 0 || v < 0 || u >= cell_width || v >= em_height_) continue;
      const int column = static_cast<int>(u) / scale, row = static_cast<int>(v) / scale;
      if (face.pixel(byte, column, row)) out[x] = 255;
    }
    find_span(g, y);
  }
  kept = std::move(g);
  return kept;
}

}  // namespace plat
