// Where the library that chalk builds programs against lies: an installation (the
// folders as seen from chalk's own, so that any prefix works), or the build tree that
// chalk itself was built in.
#pragma once

#include <string>

namespace chalk {

struct Installation {
  std::string include_dir;      // graphics.h, conio.h, dos.h
  std::string library_dir;      // libbgi.so
  std::string classic_dir;      // the pre-standard C++ headers of classic mode
  std::string data_dir;         // share/chalk: faces/, and web/ and windows-<arch>/ when installed
  std::string version;          // BGI_VERSION as graphics.h states it
  bool in_linker_path = false;  // the linker's and loader's own folders: no rpath needed
  bool sanitized = false;       // the tree of a sanitizer build: its programs need them too
};

// The installation next to this chalk, else the build tree's; ends the process with a
// message when neither is there.
const Installation& installation();

const char* chalk_version();

// The running executable's path ("chalk" when it cannot be read), which subcommands
// run again as `chalk build`; and its folder, with a trailing '/'.
std::string self_program();
std::string self_folder();

}  // namespace chalk
