// Pictures for the tests: 32-bit pixels 0x00RRGGBB, top-down rows, read from binary
// PPM (P6, 8 bits a sample) as xwd/import and the headless snapshots write them, and
// from and to the RGB PNG files that keep the reference pictures; their parts, and how
// two of them differ.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A rectangle of a picture: columns x to x + width - 1, rows y to y + height - 1.
struct Area {
  int x, y, width, height;
};

// The part of `image` inside `area`, clipped to the image (so an area that reaches
// outside gives a smaller picture, which then differs from its reference in size).
Image crop(const Image& image, Area area);

// Parses a P6 picture with a maximum sample value of 255; nothing when malformed.
std::optional<Image> parse_ppm(std::string_view bytes);
std::optional<Image> read_ppm(const std::string& path);

// A PNG file as 8-bit RGB pixels; nothing when it cannot be read.
std::optional<Image> read_png(const std::string& path);
// Writes an RGB PNG; false when the file cannot be written.
bool write_png(const std::string& path, const Image& image);

// Empty when both pictures are the same pixel for pixel; else a description of how
// they differ (sizes, or how many pixels and the first of them).
std::string difference(const Image& actual, const Image& expected);

}  // namespace support
