// chalk build SOURCES... -o PROGRAM: compiles the sources with the machine's C or C++
// compiler against this build's library (its headers, libbgi.so found through the
// program's run path). The compiler is started with an argument list, never a shell.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"

namespace {

bool is_cxx(const std::string& path) {
  for (const char* e : {".cpp", ".cc", ".cxx", ".C"}) {
    const std::size_t n = std::strlen(e);
    if (path.size() > n && path.compare(path.size() - n, n, e) == 0) return true;
  }
  return false;
}

}  // namespace

int command_build(int argc, char** argv) {
  std::vector<std::string> sources;
  std::string out;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else {
      sources.emplace_back(argv[i]);
    }
  }
  if (sources.empty() || out.empty()) {
    std::fputs("usage: chalk build SOURCES... -o PROGRAM\n", stderr);
    return 2;
  }
  bool cxx = false;
  for (const std::string& s : sources) cxx = cxx || is_cxx(s);
  std::vector<std::string> args = {cxx ? "c++" : "cc", cxx ? "-std=gnu++17" : "-std=gnu17", "-O1",
                                   "-I" BGI_CHALK_INCLUDE_DIR};
  for (const std::string& s : sources) args.push_back(s);
  args.insert(args.end(), {"-o", out, "-L" BGI_CHALK_LIBRARY_DIR, "-lbgi",
                           "-Wl,-rpath," BGI_CHALK_LIBRARY_DIR, "-lm"});
  std::vector<char*> list;
  for (std::string& a : args) list.push_back(a.data());
  list.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    execvp(list[0], list.data());
    std::fprintf(stderr, "chalk build: cannot start %s: %s\n", list[0], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
