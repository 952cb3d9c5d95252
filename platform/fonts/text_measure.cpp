// Text measures: the box of a string in a context's font (the advance width by the
// ascent plus descent that text out fills) and the font's cell above and below the
// baseline. Glyphs not rendered yet are rendered into the font's table, as text out
// would.
#include <climits>
#include <cstdint>

#include "internal.h"
#include "platform/dc.h"
#include "platform/fonts.h"
#include "platform/text.h"

namespace plat {

namespace {

// The context's font when it can draw; text out draws nothing with any other.
Font* usable_font(const Dc* dc) {
  auto* font = static_cast<Font*>(dc->font);
  return font != nullptr && font->usable() ? font : nullptr;
}

}  // namespace

bool get_text_extent(Dc* dc, const char* bytes, int length, TextSize* size) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  if (length < 0 || (bytes == nullptr && length > 0) || size == nullptr) {
    set_last_error(Error::invalid_argument);
    return false;
  }
  *size = TextSize{};
  Font* font = usable_font(dc);
  if (font == nullptr) return true;
  const auto* text = reinterpret_cast<const unsigned char*>(bytes);
  if (!font->render_glyphs(text, length)) {
    set_last_error(Error::out_of_memory);
    return false;
  }
  std::int64_t advance = 0;
  for (int i = 0; i < length && advance < INT_MAX; ++i) advance += font->glyph(text[i]).advance;
  size->width = advance < INT_MAX ? static_cast<int>(advance) : INT_MAX;
  size->height = font->ascent() + font->descent();
  return true;
}

bool get_text_metrics(Dc* dc, TextMetrics* metrics) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  if (metrics == nullptr) {
    set_last_error(Error::invalid_argument);
    return false;
  }
  *metrics = TextMetrics{};
  if (const Font* font = usable_font(dc)) {
    metrics->ascent = font->ascent();
    metrics->descent = font->descent();
    metrics->height = font->ascent() + font->descent();
  }
  return true;
}

}  // namespace plat
