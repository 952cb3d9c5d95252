// Child processes for the tests: the programs they run (headless or in a real window),
// the X server and the desktop tools. Every child dies with the test process (whatever
// ends it), and every wait for one is bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace support {

using namespace std::chrono_literals;

// The time left until `deadline`, never negative: what a bounded wait may still take.
std::chrono::milliseconds remaining(std::chrono::steady_clock::time_point deadline);

// The full path of a program found on PATH, or empty.
std::string find_program(const std::string& name);

// A running child process; killed and reaped when destroyed unless it was waited for.
class Child {
 public:
  // How a child is started. (Not an aggregate, so that a braced list of settings
  // always means the environment of the constructor below.)
  struct Launch {
    Launch() = default;
    // Added to this process's environment (in place of variables of the same name).
    std::vector<std::pair<std::string, std::string>> env;
    // Inherited variables whose names begin with this are left out (none when empty).
    std::string drop_prefix;
    bool capture = false;         // standard output to a pipe: read it with output()
    bool capture_errors = false;  // standard error to a pipe: collected while waiting, errors()
    bool quiet = false;           // standard error to /dev/null
    bool no_input = false;        // standard input from /dev/null
    int keep_fd = -1;             // if not -1, stays open in the child
    int out_fd = -1;              // if not -1, the child's standard output (it shares the offset)
  };
  Child(const std::vector<std::string>& argv, const Launch& launch);

  // Starts `argv` with `env` added to this process's environment; its standard output
  // goes to a pipe when `capture` is set (read it with output()), else it is
  // inherited. `keep_fd` (if not -1) stays open in the child. A `quiet` child's
  // standard error goes to /dev/null.
  Child(const std::vector<std::string>& argv,
        const std::vector<std::pair<std::string, std::string>>& env = {}, bool capture = false,
        int keep_fd = -1, bool quiet = false)
      : Child(argv, plain(env, capture, keep_fd, quiet)) {}
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }

  // Waits up to `limit` for the child to end: its exit status, or nothing when it is
  // still running (or ended by a signal: then -signal).
  std::optional<int> wait_for(std::chrono::milliseconds limit);

  // What a child started with `capture_errors` wrote to standard error so far: read
  // while wait_for() waits, and up to its end once the child has ended.
  const std::string& errors() const { return errors_; }

  // Everything the child wrote to standard output until it ended or `limit` passed.
  std::string output(std::chrono::milliseconds limit);

  // Ends the child (SIGTERM, then SIGKILL) and reaps it.
  void stop();

 private:
  static Launch plain(const std::vector<std::pair<std::string, std::string>>& env, bool capture,
                      int keep_fd, bool quiet) {
    Launch launch;
    launch.env = env;
    launch.capture = capture;
    launch.keep_fd = keep_fd;
    launch.quiet = quiet;
    return launch;
  }
  void read_errors();

  pid_t pid_ = -1;
  void* process_ = nullptr;  // Windows: the process's handle
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string errors_;
  bool reaped_ = false;
  int status_ = 0;
};

struct Result {
  int status = -1;  // exit status; -1 when it timed out or died of a signal
  std::string out;
};

// Runs a command to its end (at most `limit`), capturing its standard output; a
// `quiet` command's standard error is dropped.
Result run(const std::vector<std::string>& argv, std::chrono::milliseconds limit = 10s,
           bool quiet = false);

}  // namespace support
