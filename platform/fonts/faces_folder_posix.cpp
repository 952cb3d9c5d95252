// Where the shipped faces are on Linux and in a web page. A page bundles them as /faces/.
// Natively the folder is share/chalk/faces of the installation, found from the shared
// library that holds this code (libbgi.so in LIBDIR) or from the program (in BINDIR),
// so that an installation works wherever its prefix is; a program linked with the
// static library looks where the installation was configured to be. The build tree's
// folder serves
// only a program or library of the build tree itself, so that an installed program
// never draws with a tree's faces (nor depends on the tree still being there).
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
  char path[PATH_MAX];
  return realpath(info.dli_fname, path) != nullptr ? std::string(path) : std::string();
}

std::string this_program() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

bool in_build_tree(const std::string& path) {
  char real[PATH_MAX];
  const std::string tree =
      std::string(realpath(BGI_BUILD_TREE, real) != nullptr ? real : BGI_BUILD_TREE) + "/";
  return path.compare(0, tree.size(), tree) == 0;
}

}  // namespace

std::string shipped_faces_folder() {
  const std::string library = this_library(), program = this_program();
  const std::string places[] = {
      folder_of(library) + BGI_FACES_FROM_LIBDIR "/",
      folder_of(program) + BGI_FACES_FROM_BINDIR "/",
  };
  for (const std::string& place : places)
    if (face_file_exists(place + "faces.tsv")) return place;
  if (in_build_tree(library) || in_build_tree(program)) return BGI_BUILD_FACES "/";
  // A program linked with the static library, outside the installation: the folder
  // where the installation was configured to be.
  if (face_file_exists(BGI_INSTALLED_FACES "/faces.tsv")) return BGI_INSTALLED_FACES "/";
  return {};
}

#endif

}  // namespace plat
