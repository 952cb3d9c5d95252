// The SDL backend's screenshot key: the client area at its own size (one file pixel
// per surface pixel, whatever the scale) as a PNG in the current folder.
#pragma once

#include <ctime>
#include <string>

#include "backend.h"

namespace plat::backend {

// The file name for a screenshot of the program `program` taken at `when` (local
// time), the `number`th try: `program-YYYY-MM-DD-HHMMSS.png`, and from the second try
// on `program-YYYY-MM-DD-HHMMSS-N.png`.
std::string screenshot_name(const std::string& program, std::time_t when, int number);

// Writes the surface to a new file of that name in the current folder (never over a
// file already there) and says on stderr, in one line, where it went or why it could
// not be saved. The program goes on either way.
void save_screenshot(const Surface& surface);

}  // namespace plat::backend
