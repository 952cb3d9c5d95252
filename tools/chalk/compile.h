// Building a program: each source compiled (through classic mode unless --strict),
// then linked, in a folder of the cache named by everything the build depends on, so
// that the same build a second time costs only a look.
#pragma once

#include <string>
#include <vector>

#include "options.h"

namespace chalk {

// What the program is built for, and with what.
struct Target {
  std::string name;                        // native, web, windows-x86_64, ...
  std::string cc, cxx;                     // the compilers (the C++ one links)
  std::vector<std::string> compile_flags;  // every source's (-I of the library, ...)
  std::vector<std::string> link_flags;     // after the objects (-lbgi, ...)
  std::string output;                      // the linked file's name in the folder
  std::string library_version;             // of the library linked: part of the key
};

// The native target: the installation's library, its rpath when it is not in the
// loader's own folders.
Target native_target();

// What names a library of another target in the cache key: its folder and the content
// of its graphics.h (which states its version), in FOLDER/include.
std::string library_identity(const std::string& folder);

// Builds the program; BUILT is then the cache's folder that holds TARGET.output (and
// whatever else the link made beside it). Returns 0, or the status of the step that
// failed (the compiler has said why).
int build_program(const BuildOptions& options, const Target& target, std::string& built);

// The cache's root: $XDG_CACHE_HOME/chalk, else ~/.cache/chalk.
std::string cache_root();

}  // namespace chalk
