// The SDL backend's screenshot key: a new PNG file in the current folder, named after
// the program and the time, and one line on stderr that says where (or why not).
#include "screenshot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "image_file.h"

namespace plat::backend {
namespace {

// Tries past this many names taken in the same second give up.
constexpr int most_tries = 1000;

std::string current_folder() {
  std::string folder(256, '\0');
  for (;;) {
    if (::getcwd(folder.data(), folder.size())) return folder.c_str();
    if (errno != ERANGE) return {};
    folder.resize(folder.size() * 2);
  }
}

}  // namespace

std::string screenshot_name(const std::string& program, std::time_t when, int number) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  std::string name = program + "-" + stamp;
  if (number > 1) {
    name += '-';
    name += std::to_string(number);
  }
  name += ".png";
  return name;
}

void save_screenshot(const Surface& surface) {
  if (!surface.pixels || surface.width <= 0 || surface.height <= 0) {
    std::fprintf(stderr, "screenshot not saved: the window shows nothing (it is minimised)\n");
    return;
  }
  const std::string folder = current_folder();
  if (folder.empty()) {
    std::fprintf(stderr, "screenshot not saved: cannot tell the current folder: %s\n",
                 std::strerror(errno));
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::string path, error;
  for (int number = 1; number <= most_tries; ++number) {
    path = folder + (folder.back() == '/' ? "" : "/") +
           screenshot_name(program_invocation_short_name, now, number);
    error = image_file::write_new_png(path, surface);
    if (error != image_file::already_there) break;
  }
  if (error.empty()) {
    std::fprintf(stderr, "screenshot saved: %s\n", path.c_str());
    return;
  }
  // A file made here and then not written in full goes again.
  if (error.rfind("cannot open", 0) != 0 && error != image_file::already_there)
    std::remove(path.c_str());
  std::fprintf(stderr, "screenshot not saved: %s: %s\n", path.c_str(), error.c_str());
}

}  // namespace plat::backend
