// Fonts: a font request (as the window system's logical font has it) matched to an
// installed face through fontconfig, and that face rendered by FreeType at the
// requested character height and average width, turned by its escapement. Each font
// keeps its own table of the 256 single-byte characters' rendered glyphs, filled on
// first use, so a repeated string renders no glyph. A request may instead ask for a
// bitmap font or a stroke font from a file of the shipped faces folder (FontKind).
//
// This stands in for the drawing interface's call of the same meaning:
//   create_font   CreateFontA
// and the font is released with delete_object like every other object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects.h"

namespace plat {

struct FontFace;      // the FreeType face behind an outline font (fonts.cpp)
struct BitmapFace;    // the glyphs of a bitmap font's file (fonts/font_files.h)
struct StrokeFace;    // the strokes of a stroke font's file (fonts/font_files.h)
struct StrokeGlyphs;  // a stroke font's strokes at its size and turn (fonts/stroke_font.h)

// Values of the request's fields, as the window system numbers them.
inline constexpr int fw_dontcare = 0, fw_normal = 400, fw_bold = 700;
inline constexpr unsigned default_quality = 0, nonantialiased_quality = 3;
// Pitch in the low two bits, family in the high four.
inline constexpr unsigned default_pitch = 0x00, fixed_pitch = 0x01, variable_pitch = 0x02;
inline constexpr unsigned ff_dontcare = 0x00, ff_roman = 0x10, ff_swiss = 0x20, ff_modern = 0x30,
                          ff_script = 0x40, ff_decorative = 0x50;

// Everything a font is asked for. The height is a character height (the em) when
// negative, a cell height (ascent + descent) when positive, a default of 16 pixels when
// 0; the width is the average character width, 0 for the face's own proportions.
// Escapement turns the baseline counter-clockwise, in tenths of a degree; the glyphs
// turn with it (orientation is kept but, as in the window system's compatible mode,
// does not turn them apart from the baseline). Quality nonantialiased_quality renders
// the glyphs without antialiasing (coverage 0 or 255 only); any other antialiased.
// The face name is at most 31 characters, as the logical font holds it: create_font
// keeps what comes before the 32nd character or the first null.
//
// What draws the characters (`kind`):
// - outline: a face found for the fields above, rendered by FreeType; bytes are code
//   page 1252.
// - bitmap: the bitmap font (PSF) `file` of the faces folder, each of its pixels drawn
//   as a `scale` by `scale` block (1 to max_font_pixels / its height; 0 or less is 1).
//   Bytes are code page 437. Every character is the font's width times the scale wide;
//   the cell is its height times the scale, the ascent the rows of 'H' and above.
//   Height, width, weight, italic, quality, pitch and family and face do not apply.
// - stroke: the stroke font (JHF) `file` of the faces folder, each glyph's strokes drawn
//   as lines one pixel wide (as polyline draws them, each stroke's last point too).
//   Bytes 32 to 126 are the file's glyphs in order; any other byte draws nothing and
//   advances nothing. The magnitude of `height` (0: 16) is the height from the top of
//   the capitals to the bottom of the descenders; the cell is that height times
//   `y_scale`, rounded, and each glyph's advance (its right bound less its left) is
//   scaled by the height times `x_scale` over the font's own height, rounded; a scale
//   that is not above 0 counts as 1. Width, weight, italic, quality, pitch and family
//   and face do not apply.
// Both take the escapement (any angle; a multiple of 90 degrees exactly), the
// underline and strike-out, the context's text colour, alignment and background mode.
enum class FontKind { outline, bitmap, stroke };

struct FontRequest {
  int height = 0;
  int width = 0;
  int escapement = 0;
  int orientation = 0;
  int weight = fw_dontcare;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  unsigned quality = default_quality;
  unsigned pitch_and_family = default_pitch | ff_dontcare;
  std::string face;
  FontKind kind = FontKind::outline;
  std::string file{};               // bitmap and stroke: the font's file name in the faces folder
  int scale = 1;                    // bitmap
  double x_scale = 1, y_scale = 1;  // stroke
};

// The installed face a request resolved to.
struct MatchedFace {
  std::string family;  // e.g. "Liberation Serif"
  std::string style;   // e.g. "Bold"
  std::string file;
  int index = 0;  // face index within the file
};

// One rendered character: its coverage (0 = none, 255 = full) in device orientation,
// placed relative to the glyph's origin on the baseline: columns origin.x + left ...,
// rows origin.y - top ..., and the advance along the baseline. Text out draws each
// row's span a group of pixels at a time: the span holds all of the row's nonzero
// coverage and covers at least `group` columns, or the whole width of a narrower
// glyph (length 0: the row has none).
struct Glyph {
  static constexpr int group = 8;
  bool rendered = false;
  unsigned index = 0;  // the face's glyph index (0: the face has no glyph for it)
  int advance = 0;     // whole pixels along the (unturned) baseline
  int left = 0, top = 0;
  int width = 0, rows = 0;
  std::vector<std::uint8_t> coverage;  // rows by width, top row first
  std::vector<Span> spans;             // one per row
};

class Font final : public Object {
 public:
  Font(FontRequest request, std::unique_ptr<FontFace> face);
  // A bitmap or stroke font drawn from the face (nullptr: its file could not be read,
  // and the font draws nothing).
  Font(FontRequest request, const BitmapFace* face);
  Font(FontRequest request, const StrokeFace* face);
  ~Font() override;

  const FontRequest request;
  // Unique among all fonts the program makes, never reused: a key that outlives the font.
  const std::uint64_t serial;

  // False when no installed font could be found (for a bitmap or stroke font: its file
  // could not be read): such a font draws nothing.
  bool usable() const;
  FontKind kind() const { return request.kind; }
  // A stroke font's strokes (nullptr for the other kinds and an unusable font).
  const StrokeGlyphs* strokes() const { return strokes_.get(); }
  const MatchedFace& matched() const;

  // Metrics in whole pixels: the cell above and below the baseline, the character
  // height (em) and the horizontal em actually used, and the underline and strike-out
  // strokes (offsets below the baseline, negative above).
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int em_height() const { return em_height_; }
  double em_width() const { return em_width_; }
  bool fixed_pitch() const;
  int underline_offset() const { return underline_offset_; }
  int strike_out_offset() const { return strike_out_offset_; }
  int stroke_thickness() const { return stroke_thickness_; }

  // The escapement reduced to 0..3599 tenths of a degree.
  int turn() const { return turn_; }

  // The glyph of one byte (code page 1252 for an outline font, 437 for a bitmap font),
  // rendered the first time it is asked for. A stroke font's glyphs are all made with
  // it: their advances, without coverage (strokes() draws them).
  // When its coverage finds no memory the glyph stays unrendered (rendered false, no
  // coverage) and out_of_memory is recorded; the next use tries again.
  const Glyph& glyph(unsigned char byte) {
    const Glyph& g = glyphs_[byte];
    return g.rendered ? g : render_glyph(byte);
  }
  // Renders every glyph of the string that the table lacks; false when one of them
  // found no memory (those rendered stay).
  bool render_glyphs(const unsigned char* text, int length);

 private:
  // The part that every kind shares: the request, the serial and the turn.
  explicit Font(FontRequest request);
  const Glyph& render_glyph(unsigned char byte);
  const Glyph& render_bitmap_glyph(unsigned char byte);

  std::unique_ptr<FontFace> face_;
  const BitmapFace* bitmap_ = nullptr;  // kept for the process (fonts/font_files.h)
  const StrokeFace* stroke_face_ = nullptr;
  std::unique_ptr<StrokeGlyphs> strokes_;
  Glyph glyphs_[256];
  int ascent_ = 0, descent_ = 0, em_height_ = 0;
  double em_width_ = 0;
  int underline_offset_ = 0, strike_out_offset_ = 0, stroke_thickness_ = 1;
  int turn_ = 0;
};

// Makes a font for the request. An outline font's face is found through fontconfig (once per
// distinct face name, weight, slant and pitch and family; later requests reuse the
// answer): the face name first, then the generic family of its pitch and family, with
// fontconfig's own aliases; a face name ending in a style word ("Courier New Bold") is
// that family in that style. When no installed font can be found at all, the font is
// made all the same but draws nothing, and one warning goes to stderr (once per
// process). A bitmap or stroke font's file is read at its first use (font_files.h): when
// it is missing or malformed, the font is made but draws nothing and measures nothing,
// and one line on stderr says so (once per file). Character heights and widths are
// limited to max_font_pixels. Returns nullptr only when memory runs out.
inline constexpr int max_font_pixels = 1024;
Font* create_font(const FontRequest& request);

// How often fontconfig has been asked for a match, and how many glyphs FreeType has
// rendered, since the program started: what the font tables save.
struct FontCounters {
  long matches = 0;
  long glyphs_rendered = 0;
  long warnings = 0;
};
const FontCounters& font_counters();

}  // namespace plat
