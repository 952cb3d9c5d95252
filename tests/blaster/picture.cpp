/*
 * Cuts regions out of snapshots and checks a snapshot against a stored PNG, giving the result as
 * text in which empty means equal.
 */
#include "picture.h"

#include <algorithm>
#include <cstdlib>

namespace blastertest {
namespace {

const std::string refdir = BGI_SOURCE_DIR "/tests/blaster/ref/";

}  // namespace

Image crop(const Image& image, Rect r) {
  const int x0 = std::clamp(r.x, 0, image.width), y0 = std::clamp(r.y, 0, image.height);
  // Using x0 as the lower bound keeps the width from going negative: x 700, width 50 on a 640-wide
  // image gives x0 = x1 = 640, an empty crop.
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

std::string against_reference(const Image& shot, const std::string& name) {
  const std::string path = refdir + name + ".png";
  const char* write = std::getenv("BLASTER_WRITE_REFS");
  if (write != nullptr && std::string(write) == "1")
    return xvfb::write_png(path, shot) ? "reference written: " + path : "cannot write " + path;
  const std::optional<Image> expected = xvfb::read_png(path);
  // A missing or zero-width reference counts as a failure, not as a match.
  if (!expected || expected->width == 0) return "no reference picture " + path;
  const std::string difference = xvfb::difference(shot, *expected);
  return difference.empty() ? "" : name + ": " + difference;
}

}  // namespace blastertest
