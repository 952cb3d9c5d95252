// Where the shipped faces are on Linux and in a web page. A page bundles them as /faces/.
// Natively the folder is share/chalk/faces of the installation, found from the shared
// library that holds this code (libbgi.so in LIBDIR) or from the program (in BINDIR),
// so that an installation works wherever its prefix is; a program of the build tree
// finds the tree's own folder.
#include <sys/stat.h>

#include <string>

#include "fonts/face_match.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace plat {

bool face_file_exists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

#ifdef __EMSCRIPTEN__

std::string shipped_faces_folder() { return "/faces/"; }

#else

namespace {

// The folder of a file, ending in a separator (empty for an empty path).
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string this_library() {
  Dl_info info;
  if (dladdr(reinterpret_cast<const void*>(&shipped_faces_folder), &info) == 0 ||
      info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

std::string this_program() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

std::string shipped_faces_folder() {
  const std::string places[] = {
      folder_of(this_library()) + BGI_FACES_FROM_LIBDIR "/",
      folder_of(this_program()) + BGI_FACES_FROM_BINDIR "/",
      BGI_BUILD_FACES "/",
  };
  for (const std::string& place : places)
    if (face_file_exists(place + "faces.tsv")) return place;
  return {};
}

#endif

}  // namespace plat
