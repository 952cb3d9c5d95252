// PSF reading: the header of either version, the glyphs, and the Unicode table (16-bit
// code units in version 1, UTF-8 in version 2). Each glyph's list of characters ends
// with a terminator; what follows a sequence mark in it (characters drawn by the glyph
// only as a combining sequence) is passed over.
#include "fonts/psf_reader.h"

#include <algorithm>

namespace plat::psf {

namespace {

constexpr std::uint8_t psf1_magic[2] = {0x36, 0x04};
constexpr std::uint8_t psf2_magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr unsigned psf1_512 = 0x01, psf1_table = 0x02 | 0x04;
constexpr unsigned psf2_table = 0x01;

std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads the bytes left of a table: the cursor moves over what it takes.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> b) : bytes_(b) {}
  bool done() const { return at_ >= bytes_.size(); }
  bool take16(std::uint32_t& v) {
    if (bytes_.size() - at_ < 2) return false;
    v = bytes_[at_] | (bytes_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  bool take8(std::uint8_t& v) {
    if (done()) return false;
    v = bytes_[at_++];
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// One UTF-8 character whose first byte is `lead`; false for a malformed one.
bool utf8(Cursor& in, std::uint8_t lead, char32_t& code) {
  int more = 0;
  if (lead < 0x80) {
    code = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    code = lead & 0x1F, more = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    code = lead & 0x0F, more = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    code = lead & 0x07, more = 3;
  } else {
    return false;
  }
  for (int i = 0; i < more; ++i) {
    std::uint8_t b = 0;
    if (!in.take8(b) || (b & 0xC0) != 0x80) return false;
    code = (code << 6) | (b & 0x3F);
  }
  return code <= 0x10FFFF;
}

// The table of version 1: for each glyph, 16-bit characters up to 0xFFFF, sequences
// after 0xFFFE.
bool table1(Cursor in, int glyphs, Font& font, std::string& error) {
  for (int g = 0; g < glyphs; ++g) {
    bool sequences = false;
    for (;;) {
      std::uint32_t v = 0;
      if (!in.take16(v)) {
        error = "the Unicode table ends before glyph " + std::to_string(g) + "'s list does";
        return false;
      }
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) sequences = true;
      if (!sequences) font.unicode.emplace_back(static_cast<char32_t>(v), g);
    }
  }
  return true;
}

// The table of version 2: for each glyph, UTF-8 characters up to 0xFF, sequences after
// 0xFE.
bool table2(Cursor in, int glyphs, Font& font, std::string& error) {
  for (int g = 0; g < glyphs; ++g) {
    bool sequences = false;
    for (;;) {
      std::uint8_t b = 0;
      if (!in.take8(b)) {
        error = "the Unicode table ends before glyph " + std::to_string(g) + "'s list does";
        return false;
      }
      if (b == 0xFF) break;
      if (b == 0xFE) {
        sequences = true;
        continue;
      }
      char32_t code = 0;
      if (!utf8(in, b, code)) {
        error = "glyph " + std::to_string(g) + "'s list holds a malformed UTF-8 character";
        return false;
      }
      if (!sequences) font.unicode.emplace_back(code, g);
    }
  }
  return true;
}

}  // namespace

int Font::glyph_of(char32_t code) const {
  const auto it = std::lower_bound(unicode.begin(), unicode.end(), code,
                                   [](const auto& entry, char32_t c) { return entry.first < c; });
  return it != unicode.end() && it->first == code ? it->second : -1;
}

std::optional<Font> read(std::span<const std::uint8_t> bytes, std::string& error) {
  Font font;
  std::size_t header = 0;
  std::uint64_t glyphs = 0, glyph_bytes = 0;
  bool has_table = false, utf8_table = false;
  if (bytes.size() >= 4 && std::equal(psf1_magic, psf1_magic + 2, bytes.begin())) {
    header = 4;
    const unsigned mode = bytes[2];
    glyphs = mode & psf1_512 ? 512 : 256;
    font.width = 8;
    font.height = bytes[3];
    glyph_bytes = bytes[3];
    has_table = (mode & psf1_table) != 0;
  } else if (bytes.size() >= 4 && std::equal(psf2_magic, psf2_magic + 4, bytes.begin())) {
    if (bytes.size() < 32) {
      error = "the header ends early";
      return std::nullopt;
    }
    header = le32(&bytes[8]);
    has_table = (le32(&bytes[12]) & psf2_table) != 0;
    utf8_table = true;
    glyphs = le32(&bytes[16]);
    glyph_bytes = le32(&bytes[20]);
    const std::uint32_t height = le32(&bytes[24]), width = le32(&bytes[28]);
    if (header < 32 || header > bytes.size()) {
      error = "the header's size is not within the file";
      return std::nullopt;
    }
    if (width == 0 || height == 0 || width > max_glyph_pixels || height > max_glyph_pixels) {
      error = "glyphs of " + std::to_string(width) + " by " + std::to_string(height) +
              " pixels (1 to " + std::to_string(max_glyph_pixels) + " each)";
      return std::nullopt;
    }
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
  } else {
    error = "not a PSF font (no magic number of version 1 or 2)";
    return std::nullopt;
  }
  if (font.height <= 0 || font.height > max_glyph_pixels || glyphs == 0 || glyphs > max_glyphs) {
    error = "no glyphs, too many, or glyphs of no height or too tall";
    return std::nullopt;
  }
  font.bytes_per_row = (font.width + 7) / 8;
  if (glyph_bytes != static_cast<std::uint64_t>(font.bytes_per_row) * font.height) {
    error = "a glyph's size does not match its width and height";
    return std::nullopt;
  }
  const std::uint64_t all = glyphs * glyph_bytes;
  if (all > bytes.size() - header) {
    error = "the glyphs run past the end of the file";
    return std::nullopt;
  }
  font.glyph_count = static_cast<int>(glyphs);
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(header);
  font.bitmaps.assign(first, first + static_cast<std::ptrdiff_t>(all));
  if (has_table) {
    const Cursor table(bytes.subspan(header + static_cast<std::size_t>(all)));
    if (!(utf8_table ? table2 : table1)(table, font.glyph_count, font, error)) return std::nullopt;
    // The first glyph that lists a character draws it.
    std::stable_sort(font.unicode.begin(), font.unicode.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    font.unicode.erase(std::unique(font.unicode.begin(), font.unicode.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       font.unicode.end());
  }
  return font;
}

}  // namespace plat::psf
