// The words that every subcommand that builds takes: the sources, -o, --strict, -v,
// the compiler's own flags, and the program's arguments after them; besides, each
// subcommand's own options.
#pragma once

#include <string>
#include <vector>

namespace chalk {

struct BuildOptions {
  std::vector<std::string> sources;
  std::vector<std::string> compile_flags;  // -D, -U, -I, -O, -g, -W, -std=, -f
  std::vector<std::string> link_flags;     // -l, -L
  std::string output;                      // -o
  bool strict = false;
  bool verbose = false;
  std::vector<std::string> program_args;  // after the sources (run) or after --
};

// An option of one subcommand alone: a flag (value == nullptr) or one that takes a value.
struct OwnOption {
  const char* name;
  bool* flag;
  std::string* value;
};

// Reads the words. With ARGS_AFTER_SOURCES (run), the first word that is neither an
// option nor a source begins the program's arguments. Returns -1 when the command goes
// on, else the exit status (0 after --help, which prints HELP; 2 after a usage error).
int parse_build_options(int argc, char** argv, BuildOptions& options,
                        const std::vector<OwnOption>& own, bool args_after_sources,
                        const char* help);

bool is_source(const std::string& path);
bool is_cplusplus(const std::string& path);

}  // namespace chalk
