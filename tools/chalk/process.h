// Other programs run from chalk: always an executable and a list of arguments, never
// a command line for a shell, so that no file name is ever taken for a command.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace chalk {

struct Launch {
  std::vector<std::string> argv;                         // argv[0] is looked up in PATH
  std::vector<std::pair<std::string, std::string>> env;  // set in the child besides
  std::string folder;                                    // the child's current folder, or ""
};

// Runs the program and waits: its exit status, 128 + N for a signal N, 127 when it
// cannot be started.
int run_program(const Launch& launch);

// Becomes the program (execvp): returns only when it cannot be started, with 127.
int become_program(const Launch& launch);

// The program's path as PATH finds it, or "" when it is not there.
std::string find_in_path(const std::string& name);

// The words as one line, for -v (quoted where a word needs it).
std::string shown(const std::vector<std::string>& argv);

}  // namespace chalk
