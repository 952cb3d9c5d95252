// Pictures for grading (see pictures.h), through libpng's simplified interface.
#include "pictures.h"

#include <png.h>

#include <algorithm>

namespace chalk::grading {

// Converts between PNG files and 0x00RRGGBB words, and compares two such pictures. Reading clears
// the top byte, so alpha plays no part in a comparison; writing sets it again on a copy. The
// picture passed in is filled only once decoding has succeeded.
bool read_png(const std::string& path, Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels = std::move(pixels);
  return true;
}

bool write_png(const std::string& path, const Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> opaque(picture.pixels);
  // With the top byte left at 0, the written PNG would be fully transparent.
  for (std::uint32_t& p : opaque) p |= 0xFF000000u;
  if (!png_image_write_to_file(&image, path.c_str(), 0, opaque.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

namespace {

bool inside(const Area& a, int x, int y) {
  return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
}

// Squeezes brightness into the light greys 170 to 255: black gives 170, white 255 / 3 + 170 = 255,
// pure red 76 / 3 + 170 = 195. Equal channels keep the result distinct from the red and blue
// marks.
std::uint32_t faded(std::uint32_t p) {
  const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
  const std::uint32_t grey = (r * 3 + g * 6 + b) / 10 / 3 + 170;
  return grey << 16 | grey << 8 | grey;
}

}  // namespace

// Works on a canvas covering both pictures: 4x2 against 2x4 gives 4x4.
Comparison compare(const Picture& expected, const Picture& got, const Case& c) {
  Comparison result;
  const int width = std::max(expected.width, got.width);
  const int height = std::max(expected.height, got.height);
  result.same_size = expected.width == got.width && expected.height == got.height;
  result.difference.width = width;
  result.difference.height = height;
  result.difference.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  const auto at = [](const Picture& p, int x, int y, bool& there) -> std::uint32_t {
    // Tells a black pixel from one beyond the edge, since both return 0.
    there = x < p.width && y < p.height;
    return there ? p.pixels[static_cast<std::size_t>(y) * p.width + x] : 0;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool in_expected, in_got;
      const std::uint32_t e = at(expected, x, y, in_expected), g = at(got, x, y, in_got);
      // An empty `only` list means the whole picture; an `ignore` area wins where the two overlap.
      bool looked = c.only.empty();
      for (const Area& a : c.only) looked = looked || inside(a, x, y);
      for (const Area& a : c.ignore) looked = looked && !inside(a, x, y);
      std::uint32_t& shown = result.difference.pixels[static_cast<std::size_t>(y) * width + x];
      if (!looked) {
        shown = 0x4060C0;
        continue;
      }
      // A pixel that just one picture has differs whatever its colour; a corner outside both
      // counts as equal.
      const bool differs = in_expected != in_got || e != g;
      result.differing += differs;
      shown = differs ? 0xFF0000u : faded(e);
    }
  }
  return result;
}

}  // namespace chalk::grading
