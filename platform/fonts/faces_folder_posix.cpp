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
#include "install_place.h"
#endif

namespace plat {

bool face_file_exists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

#ifdef __EMSCRIPTEN__

std::string shipped_faces_folder() { return "/faces/"; }

#else

std::string shipped_faces_folder() {
  using backend::folder_of, backend::in_tree;
  const std::string library = backend::this_library(), program = backend::this_program();
  const std::string places[] = {
      folder_of(library) + BGI_FACES_FROM_LIBDIR "/",
      folder_of(program) + BGI_FACES_FROM_BINDIR "/",
  };
  for (const std::string& place : places)
    if (face_file_exists(place + "faces.tsv")) return place;
  if (in_tree(library, BGI_BUILD_TREE) || in_tree(program, BGI_BUILD_TREE))
    return BGI_BUILD_FACES "/";
  // A program linked with the static library, outside the installation: the folder
  // where the installation was configured to be.
  if (face_file_exists(BGI_INSTALLED_FACES "/faces.tsv")) return BGI_INSTALLED_FACES "/";
  return {};
}

#endif

}  // namespace plat
