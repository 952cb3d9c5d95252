// chalk windows SOURCE... [-o DIR]: the program as a Windows .exe, linked statically
// through MinGW-w64 against the Windows library (the unpacked zip of the Windows
// build), in DIR with faces\ beside it: the folder runs wherever it is copied, since
// the library looks for faces\ beside the program.
#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "compile.h"
#include "faces_used.h"
#include "files.h"
#include "installation.h"
#include "options.h"
#include "process.h"

namespace chalk {

namespace {
const char* const help =
    "Usage: chalk windows SOURCE... [-o DIR] [--arch x86_64|i686] [--strict] [-v]\n"
    "Builds the program for Windows into DIR (the first source's name with -windows by\n"
    "default): NAME.exe, linked statically, and faces\\ beside it, the faces of the fonts\n"
    "it uses. Copy the folder anywhere and run NAME.exe there.\n"
    "Needs MinGW-w64 (on Debian: apt-get install g++-mingw-w64-x86-64-posix, or\n"
    "g++-mingw-w64-i686-posix for --arch i686) and the Windows library: the unpacked zip\n"
    "chalk-VERSION-windows-ARCH.zip (its include\\, lib\\ and bin\\faces\\) in the folder\n"
    "CHALK_WINDOWS_LIBRARY names, else share/chalk/windows-ARCH beside chalk's library.\n";

std::string windows_library(const std::string& arch) {
  const char* named = std::getenv("CHALK_WINDOWS_LIBRARY");
  // The named folder is taken as it stands, without ARCH added, so it has to hold the library for
  // the --arch in use.
  if (named && *named) return absolute(named);
  return installation().data_dir + "/windows-" + arch;
}

// The cross compiler NAME of ARCH, the posix-threads one first (as the library is built).
std::string cross(const std::string& arch, const std::string& name) {
  // For x86_64 and g++ this tries x86_64-w64-mingw32-g++-posix, then x86_64-w64-mingw32-g++. The
  // result is a name to be found on PATH, not a path, and is empty when neither is there.
  const std::string posix = arch + "-w64-mingw32-" + name + "-posix";
  if (!find_in_path(posix).empty()) return posix;
  const std::string plain = arch + "-w64-mingw32-" + name;
  return find_in_path(plain).empty() ? "" : plain;
}
}  // namespace

// Fills a Target for the cross compiler, has build_program build it in the cache, then puts the
// program and its faces together in DIR.
int command_windows(int argc, char** argv) {
  BuildOptions options;
  std::string arch = "x86_64";
  const int parsed =
      parse_build_options(argc, argv, options, {{"--arch", nullptr, &arch}}, false, help);
  if (parsed >= 0) return parsed;
  // ARCH becomes part of the compiler names, the target's name and the library's folder below, so
  // other words are refused before they are used.
  if (arch != "x86_64" && arch != "i686") {
    std::fprintf(stderr, "chalk windows: --arch is x86_64 or i686, not %s\n", arch.c_str());
    return 2;
  }
  Target target;
  // The name goes into the cache key and tells builds for the two architectures apart.
  target.name = "windows-" + arch;
  target.cc = cross(arch, "gcc");
  target.cxx = cross(arch, "g++");
  // Both compilers are required whatever the sources are: build_program picks one by each source's
  // language and links with the C++ one.
  if (target.cc.empty() || target.cxx.empty()) {
    std::fprintf(stderr,
                 "chalk windows: needs MinGW-w64 for %s (%s-w64-mingw32-g++), which is not on\n"
                 "PATH; on Debian or Ubuntu:\n  sudo apt-get install g++-mingw-w64-%s-posix\n",
                 arch.c_str(), arch.c_str(), arch == "x86_64" ? "x86-64" : "i686");
    return 1;
  }
  const std::string library = windows_library(arch);
  // One file from each part of the library that is needed: the archive to link, the header to
  // compile against and the faces to copy.
  if (!file_exists(library + "/lib/libbgi.a") || !file_exists(library + "/include/graphics.h") ||
      !file_exists(library + "/bin/faces/faces.tsv")) {
    std::fprintf(stderr,
                 "chalk windows: no Windows library in %s; unpack\n"
                 "chalk-VERSION-windows-%s.zip (scripts/build-windows.sh makes it in dist/) and\n"
                 "name its folder in CHALK_WINDOWS_LIBRARY\n",
                 library.c_str(), arch.c_str());
    return 1;
  }
  target.compile_flags = {"-I" + library + "/include", "-DBGI_STATIC", "-O2"};
  // The linker takes static archives from left to right, so each one has to come before those it
  // depends on: bgi before freetype, and png16 before z.
  target.link_flags = {"-L" + library + "/lib",
                       "-lbgi",
                       "-lfreetype",
                       "-lpng16",
                       "-lz",
                       "-lgdi32",
                       "-luser32",
                       "-lwinmm",
                       "-static"};
  // A fixed name inside the cache, which is also the file still_good looks for; the copy in DIR
  // gets the name of the first source.
  target.output = "program.exe";
  target.library_version = library_identity(library);

  std::string built;
  const int status = build_program(options, target, built);
  if (status != 0) return status;
  const std::string out =
      options.output.empty() ? stem(options.sources[0]) + "-windows" : options.output;
  const std::string exe = out + "/" + stem(options.sources[0]) + ".exe";
  std::string described;
  // The order matters: the folder has to exist before the program is copied into it. The faces are
  // gathered from the sources on each run, also when the program came from the cache, and a
  // failure of any of the three steps ends in the one message below.
  if (!make_folders(out) || !copy_file(built + "/" + target.output, exe) ||
      !faces_used(options.sources, library + "/bin/faces", out + "/faces", described)) {
    std::fprintf(stderr, "chalk windows: cannot write %s\n", out.c_str());
    return 1;
  }
  if (options.verbose)
    std::fprintf(stderr, "chalk: faces\\ has the faces of %s\n", described.c_str());
  // Only the path goes to standard output from here; the messages above go to standard error.
  std::printf("%s\n", exe.c_str());
  return 0;
}

}  // namespace chalk
