// Where the running code and the program are, for finding what an installation puts
// beside them (the shipped faces, the backend modules) wherever its prefix is, and
// whether a path lies in the build tree (whose own folders serve only the tree's
// programs and library). POSIX systems other than the web.
#pragma once

#include <string>

namespace plat::backend {

// The folder of a file, ending in a separator (empty for an empty path).
std::string folder_of(const std::string& path);

// The real path of the shared library that holds this code (libbgi.so), or of the
// program when the code is linked into it; empty when it cannot be told.
std::string this_library();

// The real path of the program; empty when it cannot be told.
std::string this_program();

// Whether `path` lies inside the folder `tree` (taken as its real path).
bool in_tree(const std::string& path, const char* tree);

}  // namespace plat::backend
