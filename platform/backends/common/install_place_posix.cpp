// Where the running code and the program are (see install_place.h): dladdr for the
// object that holds this code, /proc/self/exe for the program.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "install_place.h"

namespace plat::backend {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string this_library() {
  Dl_info info;
  if (dladdr(reinterpret_cast<const void*>(&this_library), &info) == 0 || info.dli_fname == nullptr)
    return {};
  char path[PATH_MAX];
  return realpath(info.dli_fname, path) != nullptr ? std::string(path) : std::string();
}

std::string this_program() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

bool in_tree(const std::string& path, const char* tree) {
  char real[PATH_MAX];
  const std::string folder = std::string(realpath(tree, real) != nullptr ? real : tree) + "/";
  return path.compare(0, folder.size(), folder) == 0;
}

}  // namespace plat::backend
