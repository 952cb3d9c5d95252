// Snapshot files of the headless backend: a Surface written as PNG or binary PPM (P6).
#pragma once

#include <string>

#include "backend.h"

namespace plat::backend::image_file {

// Writes the surface (its width by height pixels, honouring its stride) to `path`: a
// binary PPM (P6) when the path ends in ".ppm", a PNG (8-bit RGB) otherwise. Returns
// an empty string on success, otherwise the reason it failed (without the path), and
// then a file that stood at `path` is left as it was (see whole_file.h). The surface
// must not be empty.
std::string write(const std::string& path, const Surface& surface);

std::string write_png(const std::string& path, const Surface& surface);
std::string write_ppm(const std::string& path, const Surface& surface);

}  // namespace plat::backend::image_file
