// chalk web SOURCE... [-o DIR] [--serve]: the program as a web page in DIR: index.html
// (the library's page.html), program.js, program.wasm and program.data (the faces of
// the fonts it uses), built with Emscripten against the installed web library;
// served on 127.0.0.1 when asked.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "commands.h"
#include "compile.h"
#include "faces_used.h"
#include "files.h"
#include "installation.h"
#include "options.h"
#include "process.h"
#include "serve.h"

namespace chalk {

namespace {
const char* const help =
    "Usage: chalk web SOURCE... [-o DIR] [--serve] [--port N] [--strict] [-v]\n"
    "Builds the program as a web page in DIR (the first source's name with -web by\n"
    "default): index.html, program.js, program.wasm and program.data, servable from any\n"
    "static host. --serve then serves DIR at http://127.0.0.1:N/ (8000 by default).\n"
    "Needs Emscripten (emcc; on Debian: apt-get install emscripten) and the web library\n"
    "(share/chalk/web beside chalk's library, or the folder CHALK_WEB_LIBRARY names).\n";

// The web library's folder: CHALK_WEB_LIBRARY, else share/chalk/web of the installation.
std::string web_library() {
  // A variable that is set but empty counts as unset.
  const char* named = std::getenv("CHALK_WEB_LIBRARY");
  if (named && *named) return absolute(named);
  return installation().data_dir + "/web";
}
}  // namespace

// Checks what it needs first (port, emcc, web library), then gathers the faces, describes
// Emscripten as a Target and leaves the compiling to build_program. The results are copied out of
// the cache, so DIR can be changed or deleted without harming the cached build.
int command_web(int argc, char** argv) {
  BuildOptions options;
  bool serve = false;
  std::string port_text = "8000";
  const int parsed = parse_build_options(
      argc, argv, options, {{"--serve", &serve, nullptr}, {"--port", nullptr, &port_text}}, false,
      help);
  if (parsed >= 0) return parsed;
  // atoi gives 0 for text that doesn't start with a number, and the range check below refuses it.
  const int port = std::atoi(port_text.c_str());
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "chalk web: --port %s is not a port\n", port_text.c_str());
    return 2;
  }
  if (find_in_path("emcc").empty()) {
    std::fprintf(stderr,
                 "chalk web: needs Emscripten (emcc), which is not on PATH; on Debian or Ubuntu:\n"
                 "  sudo apt-get install emscripten\n");
    return 1;
  }
  const std::string library = web_library();
  std::string link_lines;
  // link_lines is filled here and used further down, when the link flags are put together.
  if (!file_exists(library + "/lib/libbgi.a") ||
      !read_file(library + "/link-options.txt", link_lines)) {
    std::fprintf(stderr,
                 "chalk web: no web library in %s; build it with scripts/build-web.sh and install\n"
                 "it with cmake --install build-web/tree --prefix PREFIX (it goes to\n"
                 "PREFIX/share/chalk/web), or name its folder in CHALK_WEB_LIBRARY\n",
                 library.c_str());
    return 1;
  }
  // Debian's Emscripten finds its JavaScript modules there.
  if (!std::getenv("NODE_PATH") && folder_exists("/usr/share/nodejs"))
    setenv("NODE_PATH", "/usr/share/nodejs", 1);

  // The faces of the fonts the sources use, in a folder named by its content.
  std::string described;
  // The faces are gathered under a name with the process id, since the final name, a hash of the
  // content, is known only afterwards.
  const std::string faces_work = cache_root() + "/web-faces/new-" + std::to_string(getpid());
  if (!faces_used(options.sources, library + "/faces", faces_work, described)) {
    std::fprintf(stderr, "chalk web: cannot gather the faces from %s/faces\n", library.c_str());
    return 1;
  }
  Hash content;
  for (const std::string& name : list_folder(faces_work)) {
    std::string text;
    read_file(faces_work + "/" + name, text);
    // The name is hashed as well as the content, so that the same bytes under another file name
    // give another folder.
    content.add(name);
    content.add(text);
  }
  // This path ends up in the link flags, which build_program puts into its key. The same faces
  // therefore give the same path and find the cached build, and other faces force a new link; the
  // name with the process id would miss the cache on every run.
  const std::string faces = cache_root() + "/web-faces/" + content.hex();
  if (!folder_exists(faces)) std::rename(faces_work.c_str(), faces.c_str());
  // Clears the gathered copy when the folder was there already, or when the rename failed because
  // another run had made it first. After a successful rename there is nothing left under this
  // name.
  remove_tree(faces_work);
  if (options.verbose)
    std::fprintf(stderr, "chalk: the page carries the faces of %s\n", described.c_str());

  Target target;
  target.name = "web";
  target.cc = "emcc";
  target.cxx = "em++";
  target.compile_flags = {"-I" + library + "/include", "-O2"};
  target.link_flags = {"-O2", "-L" + library + "/lib", "-lbgi", "-lfreetype", "-lm"};
  // Each line of link-options.txt is one argument, passed whole even if it has spaces; empty lines
  // are skipped.
  std::istringstream lines(link_lines);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) target.link_flags.push_back(line);
  // The part after @ is where the folder appears in the page's virtual file system: the program
  // opens its faces under /faces, whatever the path on this machine.
  target.link_flags.insert(target.link_flags.end(), {"--preload-file", faces + "@/faces"});
  // emcc takes the kind of output from the extension: for .js it writes the script with
  // program.wasm and, for preloaded files, program.data beside it.
  target.output = "program.js";
  target.library_version = library_identity(library);

  std::string built;
  const int status = build_program(options, target, built);
  if (status != 0) return status;
  const std::string out =
      options.output.empty() ? stem(options.sources[0]) + "-web" : options.output;
  if (!make_folders(out)) {
    std::fprintf(stderr, "chalk web: cannot make the folder %s\n", out.c_str());
    return 1;
  }
  // The three files belong together, so all of them are copied on each run, even when the build
  // came from the cache.
  for (const char* file : {"program.js", "program.wasm", "program.data"})
    if (!copy_file(built + "/" + file, out + "/" + file)) {
      std::fprintf(stderr, "chalk web: cannot write %s/%s\n", out.c_str(), file);
      return 1;
    }
  if (!copy_file(library + "/page.html", out + "/index.html")) {
    std::fprintf(stderr, "chalk web: cannot write %s/index.html\n", out.c_str());
    return 1;
  }
  std::printf("%s/index.html\n", out.c_str());
  if (!serve) return 0;
  // The server's status becomes chalk's.
  return serve_folder(absolute(out), port);
}

}  // namespace chalk
