// Stroke fonts: the measures of a stroke face at the requested height and scales, and
// every glyph's strokes placed on the pixels of the text's frame and turned.
//
// The cell, from the top of the capitals to the bottom of the descenders, is H rows
// (the height times the vertical scale, rounded). Vertically the font's units are laid
// on the rows' centres: the top of the capitals on the cell's first row, the bottom of
// the descenders on its last, so the vertex at y lies on row
// floor(0.5 + (y - cap) (H - 1) / (bottom - cap)) of the cell, and the baseline lies
// below the row of the capitals' foot. Horizontally a unit is k = height times the
// horizontal scale over (bottom - cap) columns: a glyph advances round((right - left) k)
// columns, and the vertex at x lies on column floor((x - left) k) from the pen.
#include "fonts/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "fonts/font_files.h"
#include "fonts/turn.h"
#include "platform/fonts.h"

namespace plat {

namespace {

double scale_or_one(double s) { return std::isfinite(s) && s > 0 ? s : 1.0; }

int pixels(double v) {
  return static_cast<int>(std::floor(std::clamp(v, -4.0 * max_font_pixels, 4.0 * max_font_pixels)));
}

}  // namespace

Font::Font(FontRequest r, const StrokeFace* face) : Font(std::move(r)) {
  if (face == nullptr) return;
  stroke_face_ = face;
  const double units = face->bottom - face->cap;
  const double height =
      std::clamp(request.height == 0 ? 16.0 : std::fabs(static_cast<double>(request.height)), 1.0,
                 static_cast<double>(max_font_pixels));
  const int cell = std::clamp(
      static_cast<int>(std::lround(std::min(height * scale_or_one(request.y_scale), 1e6))), 1,
      max_font_pixels);
  const double down = (cell - 1) / units;  // rows per unit
  const double across =
      std::min(height * scale_or_one(request.x_scale) / units, 4.0 * max_font_pixels / units);
  const auto row = [&](int y) { return pixels(0.5 + (y - face->cap) * down); };
  ascent_ = std::clamp(row(face->baseline) + 1, 1, cell);
  descent_ = cell - ascent_;
  em_height_ = cell;
  em_width_ = across * units;
  stroke_thickness_ = 1;
  underline_offset_ = std::max(0, descent_ / 2);
  strike_out_offset_ = -ascent_ / 3;

  // A frame pixel (column, row) is the device pixel under its turned centre.
  const Turn turn = turn_of(turn_);
  const auto device = [&](int column, int line) {
    if (turn.square) {
      // The centre's offsets doubled are odd whole numbers, turned exactly: (d - 1) / 2
      // is the floor of their half.
      const int u = 2 * column + 1, v = 2 * line + 1;
      return Point{(u * turn.ic + v * turn.is - 1) / 2, (-u * turn.is + v * turn.ic - 1) / 2};
    }
    const double u = column + 0.5, v = line + 0.5;
    return Point{pixels(u * turn.c + v * turn.s), pixels(-u * turn.s + v * turn.c)};
  };

  auto glyphs = std::make_unique<StrokeGlyphs>();
  for (unsigned b = 0; b < 256; ++b) {
    Glyph& g = glyphs_[b];
    g.rendered = true;
    const jhf::Glyph* source = face->glyph(static_cast<unsigned char>(b));
    if (source == nullptr) continue;
    g.advance = std::max(0, static_cast<int>(std::lround((source->right - source->left) * across)));
    StrokeGlyphs::Shape& shape = glyphs->shapes[b];
    shape.first_run = static_cast<int>(glyphs->runs.size());
    for (int k = source->first_stroke; k < source->first_stroke + source->stroke_count; ++k) {
      const jhf::Stroke& stroke = face->font.strokes[static_cast<std::size_t>(k)];
      StrokeGlyphs::Run run{static_cast<int>(glyphs->points.size()), 0};
      for (int p = stroke.first_point; p < stroke.first_point + stroke.point_count; ++p) {
        const Point v = face->font.points[static_cast<std::size_t>(p)];
        const Point at = device(pixels((v.x - source->left) * across), row(v.y) - ascent_);
        // Points that land on the same pixel as the one before make no step.
        if (run.count > 0 && glyphs->points.back().x == at.x && glyphs->points.back().y == at.y)
          continue;
        glyphs->points.push_back(at);
        ++run.count;
      }
      glyphs->runs.push_back(run);
    }
    shape.run_count = static_cast<int>(glyphs->runs.size()) - shape.first_run;
  }
  strokes_ = std::move(glyphs);
}

}  // namespace plat
