// Pictures for grading: PNG files read and written, and the comparison of a
// submission's snapshot with the expected one (a count of differing pixels, the areas
// it ignores or looks at alone, and a picture of the difference).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case_file.h"

namespace chalk::grading {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top-down rows
};

// False (with `error`) when the file is missing or no PNG.
bool read_png(const std::string& path, Picture& picture, std::string& error);
bool write_png(const std::string& path, const Picture& picture, std::string& error);

struct Comparison {
  bool same_size = true;
  long differing = 0;  // pixels that differ where the case looks
  // The expected picture faded, each differing pixel in red (ignored areas in blue).
  Picture difference;
};

Comparison compare(const Picture& expected, const Picture& got, const Case& c);

}  // namespace chalk::grading
