// The backends that are modules of their own (backends.cmake: MODULE), loaded when a
// program chooses one: backend-NAME.so, whose chalk_backend_NAME_make makes the
// backend. The module is looked for in LIBDIR/chalk of the installation, found from
// the shared library that holds this code (libbgi.so in LIBDIR) or from the program
// (in BINDIR), then where the installation was configured to be; the build tree's
// folder serves only a program or library of the build tree itself, as the faces'
// folder does (fonts/faces_folder_posix.cpp).
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "backend.h"

namespace plat::backend {

namespace {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string this_library() {
  Dl_info info;
  if (dladdr(reinterpret_cast<const void*>(&load_module), &info) == 0 || info.dli_fname == nullptr)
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

bool file_exists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

std::string module_path(const std::string& file) {
  const std::string library = this_library(), program = this_program();
  const std::string places[] = {
      folder_of(library) + BGI_MODULES_FROM_LIBDIR "/",
      folder_of(program) + BGI_MODULES_FROM_BINDIR "/",
  };
  for (const std::string& place : places)
    if (!place.empty() && place[0] == '/' && file_exists(place + file)) return place + file;
  if (in_build_tree(library) || in_build_tree(program)) return BGI_BUILD_MODULES "/" + file;
  return BGI_INSTALLED_MODULES "/" + file;
}

}  // namespace

std::unique_ptr<Backend> load_module(const char* name) {
  const std::string path = module_path("backend-" + std::string(name) + ".so");
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr)
    bad_setting("BGI_BACKEND=%s: its module cannot be loaded: %s", name, dlerror());
  const std::string symbol = "chalk_backend_" + std::string(name) + "_make";
  auto make = reinterpret_cast<Backend* (*)()>(dlsym(module, symbol.c_str()));
  if (make == nullptr)
    bad_setting("BGI_BACKEND=%s: %s has no %s", name, path.c_str(), symbol.c_str());
  // The module stays loaded for the rest of the run: the backend's code and whatever
  // its libraries left behind (handlers, threads) live in it.
  return std::unique_ptr<Backend>(make());
}

}  // namespace plat::backend
