#include "picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace blastertest {
namespace {

const std::string refdir = BGI_SOURCE_DIR "/tests/blaster/ref/";

}  // namespace

Image crop(const Image& image, Rect r) {
  const int x0 = std::clamp(r.x, 0, image.width), y0 = std::clamp(r.y, 0, image.height);
  const int x1 = std::clamp(r.x + r.width, x0, image.width);
  const int y1 = std::clamp(r.y + r.height, y0, image.height);
  Image out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.pixels.push_back(image.at(x, y));
  return out;
}

Image read_ppm(const std::string& path) {
  // Read whole and converted in one pass: a robot reads one of these every few frames.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return {};
  int width = 0, height = 0, maximum = 0;
  if (std::fscanf(file.get(), "P6 %d %d %d", &width, &height, &maximum) != 3 || maximum != 255 ||
      width <= 0 || height <= 0 || width > 16384 || height > 16384 || std::fgetc(file.get()) == EOF)
    return {};
  std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return {};
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  const unsigned char* p = bytes.data();
  for (std::uint32_t& pixel : image.pixels) {
    pixel = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    p += 3;
  }
  return image;
}

Image read_png(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&png);
    return {};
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

std::string against_reference(const Image& shot, const std::string& name) {
  const std::string path = refdir + name + ".png";
  const char* write = std::getenv("BLASTER_WRITE_REFS");
  if (write != nullptr && std::string(write) == "1")
    return write_png(path, shot) ? "reference written: " + path : "cannot write " + path;
  const Image expected = read_png(path);
  if (expected.width == 0) return "no reference picture " + path;
  const std::string difference = xvfb::difference(shot, expected);
  return difference.empty() ? "" : name + ": " + difference;
}

}  // namespace blastertest
