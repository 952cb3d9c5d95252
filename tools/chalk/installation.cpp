// Finds the library beside the running chalk: CMake compiles in the installed folders
// relative to the folder of chalk (CHALK_*_FROM_BINDIR) and the build tree's own
// (CHALK_TREE_*), which serve when chalk runs from the tree.
#include "installation.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "files.h"

namespace chalk {

const char* chalk_version() { return CHALK_VERSION; }

std::string self_program() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("chalk");
}

std::string self_folder() {
  const std::string self = self_program();
  const std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? "./" : self.substr(0, slash + 1);
}

namespace {

// The version that graphics.h states: the text of its BGI_VERSION line.
std::string header_version(const std::string& include_dir) {
  std::ifstream in(include_dir + "/graphics.h");
  const std::string prefix = "#define BGI_VERSION \"";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0)
      return line.substr(prefix.size(), line.size() - prefix.size() - 1);
  return {};
}

Installation find() {
  const std::string bin = self_folder();
  Installation found;
  if (file_exists(bin + CHALK_INCLUDE_FROM_BINDIR "/graphics.h")) {
    found.include_dir = canonical(bin + CHALK_INCLUDE_FROM_BINDIR);
    found.library_dir = canonical(bin + CHALK_LIB_FROM_BINDIR);
    found.data_dir = canonical(bin + CHALK_DATA_FROM_BINDIR);
    found.classic_dir = found.data_dir + "/classic";
  } else if (file_exists(CHALK_TREE_INCLUDE "/graphics.h")) {
    found.include_dir = CHALK_TREE_INCLUDE;
    found.library_dir = CHALK_TREE_LIB;
    found.data_dir = CHALK_TREE_DATA;
    found.classic_dir = CHALK_TREE_CLASSIC;
    found.sanitized = CHALK_TREE_SANITIZE;
  } else {
    std::fprintf(stderr, "chalk: the library is not where chalk expects it (%s%s)\n", bin.c_str(),
                 CHALK_INCLUDE_FROM_BINDIR);
    std::exit(1);
  }
  found.version = header_version(found.include_dir);
  // The folders that the linker and the loader search without being told.
  for (const char* system :
       {"/usr/lib", "/lib", "/usr/lib/" CHALK_MULTIARCH, "/lib/" CHALK_MULTIARCH})
    if (found.library_dir == system) found.in_linker_path = true;
  return found;
}

}  // namespace

const Installation& installation() {
  static const Installation found = find();
  return found;
}

}  // namespace chalk
