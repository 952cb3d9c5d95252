// The backends that are modules of their own (backends.cmake: MODULE), loaded when a
// program chooses one: backend-NAME.so, whose chalk_backend_NAME_make makes the
// backend. The module is looked for in LIBDIR/chalk of the installation, found from
// the shared library that holds this code (libbgi.so in LIBDIR) or from the program
// (in BINDIR), then where the installation was configured to be; the build tree's
// folder serves only a program or library of the build tree itself, as the faces'
// folder does (fonts/faces_folder_posix.cpp).
#include <dlfcn.h>
#include <sys/stat.h>

#include <string>

#include "backend.h"
#include "install_place.h"

namespace plat::backend {

namespace {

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
  if (in_tree(library, BGI_BUILD_TREE) || in_tree(program, BGI_BUILD_TREE))
    return BGI_BUILD_MODULES "/" + file;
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
