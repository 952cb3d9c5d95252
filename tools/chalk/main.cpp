// chalk: from a program's source file to a running program in one step. This file
// dispatches to the subcommands (commands.h) and answers --help and --version.
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "installation.h"

namespace {

// Picks a subcommand by the first word of the command line and hands the rest to its handler,
// whose return value becomes the exit status. One constant table drives both the dispatch and the
// help text, so an entry added there is runnable and listed at once. The words for help and the
// version are tested before the table, so a command with one of those names would never be
// reached.
struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* usage;
  const char* summary;
};

// The subcommands, in the order --help lists them: a new one is its source, its line in
// commands.h, and its line here.
// clang-format off
const Command commands[] = {
    {"run", chalk::command_run, "run SOURCE... [OPTIONS] [ARGS...]", "build the program (cached) and run it with ARGS"},
    {"build", chalk::command_build, "build SOURCE... -o OUT [OPTIONS]", "build the program into OUT"},
    {"web", chalk::command_web, "web SOURCE... [-o DIR] [--serve [--port N]]", "the program as a web page in DIR (Emscripten)"},
    {"windows", chalk::command_windows, "windows SOURCE... [-o DIR] [--arch x86_64|i686]", "a Windows .exe with its faces\\ beside it (MinGW-w64)"},
    {"shot", chalk::command_shot, "shot SOURCE... --script FILE [--out DIR]", "run headless on a script and write its snapshots into DIR"},
    {"test", chalk::command_test, "test CASES.toml SUBMISSION... [--jobs N] [--shard I/N] [--report DIR]", "grade submissions headless, each case in a sandbox"},
    {"record", chalk::command_record, "record SOURCE... -o CASES.toml", "record a case while playing the program in a window"},
};
// clang-format on

void print_help(std::FILE* to) {
  // The caller picks the stream: stdout when help was asked for, stderr when the command is
  // missing.
  std::fprintf(to,
               "Usage: chalk COMMAND ...\n"
               "Builds and runs programs written for the BGI graphics interface (graphics.h)\n"
               "with the Chalk library.\n\n"
               "Commands:\n");
  for (const Command& command : commands)
    std::fprintf(to, "  chalk %s\n      %s\n", command.usage, command.summary);
  // This text is itself the format string, so a literal percent sign added to it must be doubled.
  std::fprintf(to,
               "\nOptions of every command that builds:\n"
               "  --strict      no classic mode: the sources are compiled as they are\n"
               "  -v            says each step, and each change that classic mode makes\n"
               "  -DNAME[=V] -IDIR -O... -g -W... -std=... -lNAME -LDIR   passed to the compiler\n"
               "\n"
               "C or C++ is chosen by each source's extension (.c; .cpp, .cc, .cxx, .C).\n"
               "Builds are kept in $XDG_CACHE_HOME/chalk/programs (or ~/.cache/chalk/programs).\n"
               "chalk COMMAND --help says more; man chalk says everything.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    print_help(stderr);
    return 2;
  }
  const char* word = argv[1];
  // Only the first word is compared, so in "chalk build --help" the option travels on to the build
  // handler.
  if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 ||
      std::strcmp(word, "help") == 0) {
    print_help(stdout);
    return 0;
  }
  if (std::strcmp(word, "--version") == 0) {
    std::printf("chalk %s\n", chalk::chalk_version());
    return 0;
  }
  // Shifting by one makes the command's name the handler's argv[0]: "chalk run a.c x" arrives with
  // argc 3 as run, a.c, x.
  for (const Command& command : commands)
    if (std::strcmp(word, command.name) == 0) return command.run(argc - 1, argv + 1);
  // An unknown command ends with status 2, as a missing one does.
  std::fprintf(stderr, "chalk: no command '%s' (try chalk --help)\n", word);
  return 2;
}
