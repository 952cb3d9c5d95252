// A run of a program under limits, in a sandbox of its own: a user, mount, process,
// network and IPC namespace in which the file system shows only the system's folders
// (read-only), the few paths the run needs (read-only) and its own folder (the only
// place it may write, besides a small /tmp of its own). Where this machine cannot make
// namespaces the run has the limits alone, and what it could reach is said.
#pragma once

#include <string>
#include <vector>

#include "case_file.h"

namespace chalk::grading {

enum class Isolation { namespaces, limits_only };

// Whether runs can be sandboxed here (tried once, with a run that does nothing).
Isolation isolation();
// One sentence on what a run could read and write under `isolation`.
std::string what_a_run_can_reach(Isolation isolation);

struct Launch {
  std::vector<std::string> argv;       // argv[0] a path that the run sees
  std::vector<std::string> env;        // the whole environment, NAME=value
  std::string folder;                  // its own folder: where it starts, and may write
  std::vector<std::string> read_only;  // other paths it sees, at the same place
  std::string stdin_path;              // files in the folder (stdin may be /dev/null)
  std::string stdout_path, stderr_path;
  Limits limits;
};

struct Outcome {
  enum class End {
    exited,        // with `status`
    signalled,     // by `signal`
    cpu_limit,     // past its processor time
    wall_limit,    // past its real time
    memory_limit,  // ran out of its address space
    output_limit,  // wrote a file past its size
    not_started,   // `detail` says why
  };
  End end = End::not_started;
  int status = 0;
  int signal = 0;
  double cpu_s = 0;
  double wall_s = 0;
  long max_rss_kib = 0;
  std::string detail;
};

Outcome run_sandboxed(const Launch& launch);

// How an outcome reads in a report ("exit status 3", "time limit: 5 s of processor time").
std::string describe(const Outcome& outcome, const Limits& limits);

}  // namespace chalk::grading
