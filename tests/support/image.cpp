/*
 * Turns PPM and PNG files into vectors of packed pixels, writes such vectors back as PNG, and cuts
 * and compares them. A PPM is loaded whole and parsed in memory, with one position carried from
 * field to field through the header up to the samples. PNG files pass through libpng's simplified
 * interface as three bytes a pixel. Cropping and comparing read through Image::at(), which checks
 * no bounds, so both settle sizes before they touch a pixel.
 */
#include "image.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace support {
namespace {

// Reads one decimal header field of a PPM, skipping white space and comments.
bool header_number(std::string_view bytes, std::size_t& pos, int& value) {
  // Loops because white space and comments may alternate, as in "# a", a line feed, "# b", a line
  // feed and then "640".
  for (;;) {
    while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    if (pos < bytes.size() && bytes[pos] == '#') {
      while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
      continue;
    }
    break;
  }
  if (pos >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[pos]))) return false;
  long v = 0;
  while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
    v = v * 10 + (bytes[pos++] - '0');
    // Tested after each digit, so v never exceeds 10485769 (1048576 * 10 + 9) and cannot overflow,
    // however long the run of digits.
    if (v > 1 << 20) return false;
  }
  value = static_cast<int>(v);
  return true;
}

}  // namespace

std::optional<Image> parse_ppm(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return std::nullopt;
  std::size_t pos = 2;
  Image image;
  int max_value = 0;
  if (!header_number(bytes, pos, image.width) || !header_number(bytes, pos, image.height) ||
      !header_number(bytes, pos, max_value) || max_value != 255)
    return std::nullopt;
  if (pos >= bytes.size() || !std::isspace(static_cast<unsigned char>(bytes[pos])))
    return std::nullopt;
  // Skips exactly one byte: a first sample of 10 or 32 looks like white space but belongs to the
  // picture.
  ++pos;  // the single white-space byte before the samples
  // The cast comes first so that the product is not computed in int, which two large header values
  // would overflow.
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  // The subtraction cannot wrap, since pos is at most the size here. Bytes after the last sample
  // are ignored.
  if (bytes.size() - pos < count * 3) return std::nullopt;
  image.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i, pos += 3) {
    // Plain char may be signed, and a sample of 200 would then turn negative and spoil the other
    // channels. Samples 18, 52 and 86 give 0x123456.
    const auto r = static_cast<unsigned char>(bytes[pos]);
    const auto g = static_cast<unsigned char>(bytes[pos + 1]);
    const auto b = static_cast<unsigned char>(bytes[pos + 2]);
    image.pixels[i] = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }
  return image;
}

std::optional<Image> read_ppm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse_ppm(bytes);
}

std::optional<Image> read_png(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
  // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: a 640x480 picture
  // needs 921600 bytes.
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] =
        std::uint32_t{bytes[3 * i]} << 16 | std::uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  return image;
}

bool write_png(const std::string& path, const Image& image) {
  std::vector<png_byte> bytes(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // Each cast keeps the low 8 bits: for 0x123456 the shifts leave 0x12, 0x1234 and 0x123456,
    // stored as 0x12, 0x34 and 0x56.
    bytes[3 * i] = static_cast<png_byte>(image.pixels[i] >> 16);
    bytes[3 * i + 1] = static_cast<png_byte>(image.pixels[i] >> 8);
    bytes[3 * i + 2] = static_cast<png_byte>(image.pixels[i]);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

Image crop(const Image& image, Area area) {
  const int x0 = std::clamp(area.x, 0, image.width), y0 = std::clamp(area.y, 0, image.height);
  // With x0 as the lower bound the width cannot become negative. On an image 100 wide, x = -5 with
  // width 20 gives columns 0 to 14, and x = 120 gives an empty picture.
  const int x1 = std::clamp(area.x + area.width, x0, image.width);
  const int y1 = std::clamp(area.y + area.height, y0, image.height);
  Image out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.pixels.push_back(image.at(x, y));
  return out;
}

std::string difference(const Image& actual, const Image& expected) {
  char line[160];
  // Sizes come first because the loops below use the coordinates of one picture to index both.
  if (actual.width != expected.width || actual.height != expected.height) {
    std::snprintf(line, sizeof line, "size %dx%d, expected %dx%d", actual.width, actual.height,
                  expected.width, expected.height);
    return line;
  }
  long differing = 0;
  int first_x = -1, first_y = -1;
  // The count rises only for unequal pixels, and its old value is 0 just once, so the position
  // kept is the leftmost in the topmost differing row.
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x)
      if (actual.at(x, y) != expected.at(x, y) && differing++ == 0) {
        first_x = x;
        first_y = y;
      }
  if (differing == 0) return {};
  std::snprintf(line, sizeof line, "%ld pixels differ; the first at (%d, %d): %06X, expected %06X",
                differing, first_x, first_y, actual.at(first_x, first_y),
                expected.at(first_x, first_y));
  return line;
}

}  // namespace support
