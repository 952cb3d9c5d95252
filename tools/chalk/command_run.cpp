// chalk run SOURCE... [ARGS...]: the program built (through the cache), then run in
// chalk's place with ARGS, so that its exit status is chalk's.
#include <cstdio>

#include "commands.h"
#include "compile.h"
#include "options.h"
#include "process.h"

namespace chalk {

namespace {
const char* const help =
    "Usage: chalk run SOURCE... [--strict] [-v] [COMPILER FLAGS] [ARGS...]\n"
    "Builds the program of these C and C++ sources (kept in the cache: a second run of\n"
    "the same sources starts at once) and runs it with ARGS. The first word that is\n"
    "neither an option nor a source begins ARGS; -- begins them explicitly.\n"
    "Exit status: the program's; the compiler's when the build failed; 2 a usage error.\n";
}

int command_run(int argc, char** argv) {
  BuildOptions options;
  const int parsed = parse_build_options(argc, argv, options, {}, true, help);
  if (parsed >= 0) return parsed;
  const Target target = native_target();
  std::string built;
  const int status = build_program(options, target, built);
  if (status != 0) return status;
  Launch launch;
  launch.argv = {built + "/" + target.output};
  launch.argv.insert(launch.argv.end(), options.program_args.begin(), options.program_args.end());
  if (options.verbose) std::fprintf(stderr, "chalk: %s\n", shown(launch.argv).c_str());
  return become_program(launch);
}

}  // namespace chalk
