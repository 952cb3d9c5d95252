// chalk build SOURCE... -o OUT: the program built (through the cache) and copied to OUT.
#include <sys/stat.h>

#include <cstdio>

#include "commands.h"
#include "compile.h"
#include "files.h"
#include "options.h"

namespace chalk {

namespace {
const char* const help =
    "Usage: chalk build SOURCE... [-o OUT] [--strict] [-v] [COMPILER FLAGS]\n"
    "Builds the program of these C and C++ sources against the Chalk library into OUT\n"
    "(the first source's name without its extension by default). Classic sources build\n"
    "in classic mode unless --strict; -v says each step and each change.\n"
    "Exit status: 0 built, 1 or the compiler's status when it failed, 2 a usage error.\n";
}

int command_build(int argc, char** argv) {
  BuildOptions options;
  const int parsed = parse_build_options(argc, argv, options, {}, false, help);
  if (parsed >= 0) return parsed;
  if (!options.program_args.empty()) {
    std::fprintf(stderr, "chalk build: takes no program arguments (try chalk run)\n");
    return 2;
  }
  const Target target = native_target();
  std::string built;
  const int status = build_program(options, target, built);
  if (status != 0) return status;
  const std::string out = options.output.empty() ? stem(options.sources[0]) : options.output;
  const std::string temporary = out + ".chalk-new";
  if (!copy_file(built + "/" + target.output, temporary) || chmod(temporary.c_str(), 0755) != 0 ||
      std::rename(temporary.c_str(), out.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "chalk build: cannot write %s\n", out.c_str());
    return 1;
  }
  if (options.verbose) std::fprintf(stderr, "chalk: wrote %s\n", out.c_str());
  return 0;
}

}  // namespace chalk
