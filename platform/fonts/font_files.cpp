// The bitmap and stroke fonts' files: each read whole at first use, checked by its
// reader (psf_reader.h, jhf_reader.h), turned into the face that the fonts draw from,
// and kept (or its absence) for the rest of the process.
#include "fonts/font_files.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "fonts/bitmap_glyphs.h"
#include "fonts/code_page_437.h"
#include "fonts/face_match.h"
#include "fonts/psf_reader.h"

namespace plat {

namespace {

// One line on stderr for each file that fonts cannot be made from.
void say(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "fonts: %s %s; text in its font is not drawn\n", file.c_str(), why.c_str());
}

// The whole of a file; nullopt when it cannot be read (or is over 16 MiB: no font file
// of ours comes near).
std::optional<std::string> read_whole(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::string data;
  char buffer[8192];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && data.size() < (16u << 20))
    data.append(buffer, n);
  const bool failed = std::ferror(f) != 0 || data.size() >= (16u << 20);
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

// The file's path and contents, or nullopt after saying why not.
std::optional<std::pair<std::string, std::string>> load(const std::string& file) {
  const std::string path = font_file_path(file);
  if (path.empty()) {
    say(file, "is missing from the faces folder");
    return std::nullopt;
  }
  std::optional<std::string> data = read_whole(path);
  if (!data) {
    say(path, "cannot be read");
    return std::nullopt;
  }
  return std::make_pair(path, std::move(*data));
}

MatchedFace matched_file(const std::string& file, const std::string& path) {
  MatchedFace m;
  m.family = file.substr(0, file.rfind('.'));
  m.file = path;
  return m;
}

std::unique_ptr<BitmapFace> make_bitmap(const std::string& file) {
  const auto loaded = load(file);
  if (!loaded) return nullptr;
  const auto& [path, data] = *loaded;
  std::string error;
  const std::optional<psf::Font> psf =
      psf::read({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, error);
  if (!psf) {
    say(path, "is no bitmap font that can be read (" + error + ")");
    return nullptr;
  }
  auto face = std::make_unique<BitmapFace>();
  face->matched = matched_file(file, path);
  face->width = psf->width;
  face->height = psf->height;
  face->bytes_per_row = psf->bytes_per_row;
  const std::size_t glyph_bytes = static_cast<std::size_t>(face->height) * face->bytes_per_row;
  face->rows.assign(256 * glyph_bytes, 0);
  const bool eight = face->width == 8 && face->height == 8;
  for (int byte = 0; byte < 256; ++byte) {
    std::uint8_t* out = face->rows.data() + byte * glyph_bytes;
    if (const OwnGlyph* own = eight ? own_glyph(static_cast<unsigned char>(byte)) : nullptr) {
      std::copy_n(own->rows, 8, out);
      continue;
    }
    // A font without a Unicode table holds its glyphs in the order of the code page.
    const int g = psf->unicode.empty()
                      ? (byte < psf->glyph_count ? byte : -1)
                      : psf->glyph_of(cp437_to_unicode(static_cast<unsigned char>(byte)));
    if (g >= 0) std::copy_n(psf->bitmaps.data() + g * glyph_bytes, glyph_bytes, out);
  }
  // The baseline lies below the lowest row that 'H' inks.
  face->ascent = face->height;
  for (int y = face->height - 1; y >= 0; --y) {
    bool inked = false;
    for (int x = 0; x < face->width; ++x) inked = inked || face->pixel('H', x, y);
    if (inked) {
      face->ascent = y + 1;
      break;
    }
  }
  return face;
}

// The vertical extent of some glyphs' vertices: false when they have none.
bool extent(const StrokeFace& face, const char* bytes, int& top, int& bottom) {
  top = INT_MAX, bottom = INT_MIN;
  for (const char* b = bytes; *b != '\0'; ++b) {
    const jhf::Glyph* g = face.glyph(static_cast<unsigned char>(*b));
    if (g == nullptr) continue;
    for (int s = g->first_stroke; s < g->first_stroke + g->stroke_count; ++s) {
      const jhf::Stroke& stroke = face.font.strokes[static_cast<std::size_t>(s)];
      for (int p = stroke.first_point; p < stroke.first_point + stroke.point_count; ++p) {
        top = std::min(top, face.font.points[static_cast<std::size_t>(p)].y);
        bottom = std::max(bottom, face.font.points[static_cast<std::size_t>(p)].y);
      }
    }
  }
  return top <= bottom;
}

std::unique_ptr<StrokeFace> make_stroke(const std::string& file) {
  const auto loaded = load(file);
  if (!loaded) return nullptr;
  const auto& [path, data] = *loaded;
  std::string error;
  std::optional<jhf::Font> font = jhf::read(data, error);
  if (!font) {
    say(path, "is no stroke font that can be read (" + error + ")");
    return nullptr;
  }
  auto face = std::make_unique<StrokeFace>();
  face->matched = matched_file(file, path);
  face->font = std::move(*font);
  int top = 0, bottom = 0;
  if (!extent(*face, "H", face->cap, face->baseline) &&
      !extent(*face, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", face->cap, face->baseline)) {
    say(path, "has no capital letters to measure");
    return nullptr;
  }
  face->bottom =
      extent(*face, "gjpqy", top, bottom) ? std::max(bottom, face->baseline) : face->baseline;
  if (face->bottom <= face->cap) face->bottom = face->cap + 1;
  return face;
}

// The faces made so far by file name, nullptr for those that could not be.
template <typename Face>
const Face* kept(const std::string& file, std::unique_ptr<Face> (*make)(const std::string&)) {
  static std::vector<std::pair<std::string, std::unique_ptr<Face>>> faces;
  for (const auto& [name, face] : faces)
    if (name == file) return face.get();
  faces.emplace_back(file, make(file));
  return faces.back().second.get();
}

}  // namespace

const BitmapFace* bitmap_face(const std::string& file) { return kept(file, &make_bitmap); }
const StrokeFace* stroke_face(const std::string& file) { return kept(file, &make_stroke); }

}  // namespace plat
