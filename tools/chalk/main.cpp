// chalk: the command that builds, grades and records programs of the library. It
// hands its arguments to the command they name.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int, char**);
  const char* what;
};

const Command commands[] = {
    {"build", command_build, "build SOURCES... -o PROGRAM: builds a program with the library"},
    {"test", command_test, "test CASES.toml SUBMISSION...: grades submissions headless"},
    {"record", command_record, "record PROGRAM.c -o CASES.toml: records a case in a real window"},
};

int usage(FILE* to) {
  std::fputs("usage: chalk COMMAND ARGUMENTS...\n", to);
  for (const Command& c : commands) std::fprintf(to, "  chalk %s\n", c.what);
  return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr);
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0)
    return usage(stdout);
  for (const Command& c : commands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
  std::fprintf(stderr, "chalk: no command %s\n", argv[1]);
  return usage(stderr);
}
