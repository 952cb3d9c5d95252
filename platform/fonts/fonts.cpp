// Fonts: the request matched to an installed face (face_match.h, once per distinct
// request), the face opened and sized by FreeType, and each font's table of
// the 256 single-byte glyphs, rendered on first use; the bitmap and stroke fonts made
// from their files' faces (font_files.h; bitmap_font.cpp and stroke_font.cpp make
// their glyphs).
#include "platform/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "fonts/face_match.h"
#include "fonts/font_files.h"
#include "fonts/glyph_spans.h"
#include "fonts/stroke_font.h"
#include "internal.h"

namespace plat {

namespace {

FontCounters g_counters;
std::uint64_t g_serials = 0;

// The one FreeType library of the process, made at first use and kept to the end
// (fonts of the caches live that long too). nullptr when FreeType cannot start.
FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return library;
}

// The answers so far, one per distinct request; a program asks for a handful.
const std::optional<MatchedFace>& match(const FaceQuery& key) {
  static std::vector<std::pair<FaceQuery, std::optional<MatchedFace>>> answers;
  for (const auto& [k, face] : answers)
    if (k == key) return face;
  ++g_counters.matches;
  answers.emplace_back(key, find_face(key));
  return answers.back().second;
}

void warn_no_font() {
  static bool warned = false;
  if (warned) return;
  warned = true;
  ++g_counters.warnings;
  std::fputs(
      "fonts: no installed font could be found (none that FreeType can open); text is "
      "not drawn\n",
      stderr);
}

// ---- measures of a face ------------------------------------------------------------

// The classic average character width in font units: the weighted mean of the
// advances of the lowercase letters and the space, weights per thousand letters of
// English text. A face lacking one of them falls back to its stored average.
double average_width(FT_Face face) {
  static constexpr int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                      56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  double sum = 0;
  for (int i = 0; i < 27; ++i) {
    const FT_ULong code = i < 26 ? static_cast<FT_ULong>('a' + i) : ' ';
    const FT_UInt index = FT_Get_Char_Index(face, code);
    FT_Fixed advance = 0;
    if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0 ||
        advance <= 0) {
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      if (os2 != nullptr && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
      return face->units_per_EM / 2.0;
    }
    sum += static_cast<double>(advance) * weights[i];
  }
  return sum / 1000.0;
}

int round_pixels(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6))); }

}  // namespace

struct FontFace {
  FT_Face face = nullptr;
  MatchedFace matched;
  FT_Int32 load_flags = FT_LOAD_DEFAULT;
  FT_Render_Mode render_mode = FT_RENDER_MODE_NORMAL;
  bool symbol = false;  // the face has only a symbol character map
  ~FontFace() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

const FontCounters& font_counters() { return g_counters; }

Font::Font(FontRequest r) : Object(ObjectKind::font), request(std::move(r)), serial(++g_serials) {
  turn_ = ((request.escapement % 3600) + 3600) % 3600;
}

Font::Font(FontRequest r, std::unique_ptr<FontFace> face) : Font(std::move(r)) {
  face_ = std::move(face);
  if (!usable()) return;
  FT_Face f = face_->face;
  const double units = f->units_per_EM > 0 ? f->units_per_EM : 1000.0;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  // The cell: the window system's ascent and descent where the face stores them.
  double cell_ascent = f->ascender, cell_descent = -f->descender;
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    cell_ascent = os2->usWinAscent;
    cell_descent = os2->usWinDescent;
  }
  if (cell_ascent + cell_descent <= 0) {
    cell_ascent = 0.8 * units;
    cell_descent = 0.2 * units;
  }

  // The em: a negative height is the character height itself, a positive one the
  // height of the whole cell.
  const long long asked = request.height;
  double em = 16;
  if (asked < 0) em = static_cast<double>(-asked);
  if (asked > 0) em = static_cast<double>(asked) * units / (cell_ascent + cell_descent);
  em_height_ = std::clamp(round_pixels(em), 1, max_font_pixels);

  // The horizontal em that makes the classic average width the requested width.
  const long long width =
      std::min<long long>(std::llabs(static_cast<long long>(request.width)), max_font_pixels);
  const double average = average_width(f);
  em_width_ = width == 0 ? em_height_
                         : static_cast<double>(width) * units / (average > 0 ? average : units / 2);
  em_width_ = std::clamp(em_width_, 1.0, 4.0 * max_font_pixels);
  FT_Set_Char_Size(f, static_cast<FT_F26Dot6>(std::lround(em_width_ * 64)),
                   static_cast<FT_F26Dot6>(em_height_) * 64, 72, 72);

  const double scale = em_height_ / units;
  ascent_ = round_pixels(cell_ascent * scale);
  descent_ = round_pixels(cell_descent * scale);
  stroke_thickness_ = std::max(1, round_pixels(f->underline_thickness * scale));
  underline_offset_ = f->underline_position != 0 ? round_pixels(-f->underline_position * scale)
                                                 : std::max(1, descent_ / 2);
  strike_out_offset_ = os2 != nullptr && os2->yStrikeoutPosition > 0
                           ? -round_pixels(os2->yStrikeoutPosition * scale)
                           : -round_pixels(0.25 * em_height_);

  // Escapement turns the baseline and the glyphs with it, counter-clockwise.
  if (turn_ != 0) {
    FT_Fixed c = 0, s = 0;
    switch (turn_) {
      case 900:
        s = 0x10000;
        break;
      case 1800:
        c = -0x10000;
        break;
      case 2700:
        s = -0x10000;
        break;
      default: {
        const double a = turn_ * 3.14159265358979323846 / 1800.0;
        c = static_cast<FT_Fixed>(std::lround(std::cos(a) * 65536.0));
        s = static_cast<FT_Fixed>(std::lround(std::sin(a) * 65536.0));
      }
    }
    FT_Matrix m{c, -s, s, c};
    FT_Set_Transform(f, &m, nullptr);
  }
  face_->load_flags = FT_LOAD_NO_BITMAP;
  if (request.quality == nonantialiased_quality) {
    face_->load_flags |= FT_LOAD_TARGET_MONO;
    face_->render_mode = FT_RENDER_MODE_MONO;
  }
}

Font::~Font() = default;

bool Font::usable() const {
  switch (request.kind) {
    case FontKind::bitmap:
      return bitmap_ != nullptr;
    case FontKind::stroke:
      return strokes_ != nullptr;
    case FontKind::outline:
      break;
  }
  return face_ != nullptr && face_->face != nullptr;
}

const MatchedFace& Font::matched() const {
  static const MatchedFace none;
  if (!usable()) return none;
  switch (request.kind) {
    case FontKind::bitmap:
      return bitmap_->matched;
    case FontKind::stroke:
      return stroke_face_->matched;
    case FontKind::outline:
      break;
  }
  return face_->matched;
}

bool Font::fixed_pitch() const {
  if (request.kind != FontKind::outline) return request.kind == FontKind::bitmap;
  return usable() && FT_IS_FIXED_WIDTH(face_->face);
}

const Glyph& Font::render_glyph(unsigned char byte) {
  Glyph& kept = glyphs_[byte];
  if (!usable()) return kept;
  if (request.kind == FontKind::bitmap) return render_bitmap_glyph(byte);
  // Made aside and kept whole: a glyph whose coverage finds no memory stays unrendered.
  Glyph g;
  g.rendered = true;
  const auto keep = [&]() -> const Glyph& {
    kept = std::move(g);
    return kept;
  };
  FT_Face f = face_->face;
  const char32_t code = backend::cp1252_to_unicode(byte);
  g.index = FT_Get_Char_Index(f, face_->symbol ? 0xF000u | byte : code);
  if (FT_Load_Glyph(f, g.index, face_->load_flags) != 0) return keep();
  FT_GlyphSlot slot = f->glyph;
  g.advance = static_cast<int>((slot->metrics.horiAdvance + 32) >> 6);
  if (FT_Render_Glyph(slot, face_->render_mode) != 0) return keep();
  ++g_counters.glyphs_rendered;
  const FT_Bitmap& b = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(b.width);
  g.rows = static_cast<int>(b.rows);
  if (g.width <= 0 || g.rows <= 0 || b.buffer == nullptr) {
    g.width = g.rows = 0;
    return keep();
  }
  try {
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    g.spans.resize(static_cast<std::size_t>(g.rows));
  } catch (const std::bad_alloc&) {
    set_last_error(Error::out_of_memory);
    return kept;
  }
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
    std::uint8_t* out = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
    if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int x = 0; x < g.width; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
    } else {
      std::copy_n(row, g.width, out);
    }
    find_span(g, y);
  }
  return keep();
}

bool Font::render_glyphs(const unsigned char* text, int length) {
  for (int i = 0; i < length; ++i)
    if (!glyph(text[i]).rendered) return false;
  return true;
}

Font* create_font(const FontRequest& request) {
  try {
    FontRequest r = request;
    // Face names are at most 31 characters, as the logical font holds them.
    r.face.resize(std::min({r.face.find('\0'), r.face.size(), std::size_t{31}}));
    if (r.kind == FontKind::bitmap || r.kind == FontKind::stroke) {
      std::unique_ptr<Font> font;
      if (r.kind == FontKind::bitmap) {
        const BitmapFace* face = bitmap_face(r.file);
        font = std::make_unique<Font>(std::move(r), face);
      } else {
        const StrokeFace* face = stroke_face(r.file);
        font = std::make_unique<Font>(std::move(r), face);
      }
      ++counters().created[static_cast<int>(ObjectKind::font)];
      return font.release();
    }

    auto opened = std::make_unique<FontFace>();
    const std::optional<MatchedFace>& found = match(face_query(r));
    FT_Library library = freetype();
    if (found && library != nullptr) opened->matched = *found;
    if (found && library != nullptr &&
        FT_New_Face(library, found->file.c_str(), found->index, &opened->face) == 0) {
      if (FT_Select_Charmap(opened->face, FT_ENCODING_UNICODE) != 0 &&
          FT_Select_Charmap(opened->face, FT_ENCODING_MS_SYMBOL) == 0)
        opened->symbol = true;
    } else {
      opened->face = nullptr;
      warn_no_font();
    }
    auto font = std::make_unique<Font>(std::move(r), std::move(opened));
    ++counters().created[static_cast<int>(ObjectKind::font)];
    return font.release();
  } catch (const std::bad_alloc&) {
    // Everything made so far (the face among it) went with the unwinding.
    set_last_error(Error::out_of_memory);
    return nullptr;
  }
}

}  // namespace plat
