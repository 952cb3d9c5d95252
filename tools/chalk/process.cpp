/*
 * Starts other programs, either as a child that is waited for or in place of chalk itself, and
 * offers the lookup and printing of commands besides. Both ways of starting flush the output
 * streams and then go through start, which ends in the new program or in exit status 127.
 */
#include "process.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace chalk {
namespace {

// In the child: the environment, the folder, then the program itself.
[[noreturn]] void start(const Launch& launch) {
  // The last argument lets these values replace inherited ones of the same name.
  for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
  if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) {
    std::fprintf(stderr, "chalk: cannot enter %s: %s\n", launch.folder.c_str(),
                 std::strerror(errno));
    _exit(127);
  }
  // The pointers lead into the strings of launch.argv, and execvp needs the null at the end.
  std::vector<char*> words;
  for (const std::string& word : launch.argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  execvp(words[0], words.data());
  std::fprintf(stderr, "chalk: cannot run %s: %s\n", words[0], std::strerror(errno));
  _exit(127);
}

}  // namespace

int run_program(const Launch& launch) {
  // What chalk has printed so far must come out before anything the child prints.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "chalk: cannot start %s: %s\n", launch.argv[0].c_str(),
                 std::strerror(errno));
    return 127;
  }
  if (child == 0) start(launch);
  int status = 0;
  // A signal may interrupt the wait while the child still runs, so EINTR means wait again.
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return 127;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by signal 11 gives 139.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 127;
}

int become_program(const Launch& launch) {
  // Unwritten stdio buffers would be lost when the new program replaces this one.
  std::fflush(nullptr);
  start(launch);
}

std::string find_in_path(const std::string& name) {
  // A name with a slash is a path already and is not searched for.
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t from = 0;
  // The <= lets an empty last entry count: in /bin: the second round starts at the string's end
  // and looks in the current folder.
  while (from <= folders.size()) {
    size_t to = folders.find(':', from);
    if (to == std::string::npos) to = folders.size();
    const std::string folder = to > from ? folders.substr(from, to - from) : ".";
    const std::string candidate = folder + "/" + name;
    struct stat info;
    // Folders can pass the X_OK test as well, hence the test for a regular file.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    from = to + 1;
  }
  return {};
}

std::string shown(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& word : argv) {
    if (!line.empty()) line += ' ';
    // An empty word has to be quoted too, or it would vanish from the line.
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789-_./=:,+@%") == std::string::npos;
    if (plain) {
      line += word;
    } else {
      line += '\'';
      // A quote inside the word closes the quoting, adds an escaped quote and opens it again: it's
      // becomes 'it'\''s'.
      for (const char c : word) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
      line += '\'';
    }
  }
  return line;
}

}  // namespace chalk
