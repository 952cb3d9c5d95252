// Picture files of the backends: a Surface written as PNG or binary PPM (P6). The
// headless backend's snapshots and the SDL backend's screenshot key both write here.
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

// The reason write_new_png gives when a file is already at the path.
inline constexpr const char* already_there = "a file is already there";

// Writes a PNG only where no file is yet: a file already at `path` is left as it was
// and the reason is `already_there`.
std::string write_new_png(const std::string& path, const Surface& surface);

}  // namespace plat::backend::image_file
