// A program run headless and driven line by line through FIFOs (its BGI_SCRIPT and
// BGI_REPLY), as `chalk record` drives the program it records: each line sent takes
// effect when the program reads it, and the run's virtual time moves only by the
// `wait` lines sent.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace chalk::record {

class LiveRun {
 public:
  // Starts `program` in `folder` (its FIFOs are made there, its standard output goes
  // to stdout.txt there), its standard input from `stdin_path` (or /dev/null), with
  // `screen` as BGI_SCREEN. False with `error`.
  bool start(const std::string& program, const std::string& folder, const std::string& stdin_path,
             const std::string& screen, std::string& error);
  ~LiveRun();

  // Sends one script line.
  bool send(const std::string& line);
  // Takes a snapshot to `path` and waits for its reply: false when the program ended
  // first (then `exit_status` is set).
  bool snap(const std::string& path);
  // Waits (at most `ms`) for the program to end: its status.
  std::optional<int> finish(int ms);

  std::optional<int> exit_status;

 private:
  bool read_reply_line(std::string& line, int timeout_ms);

  pid_t pid_ = -1;
  int script_ = -1, reply_ = -1;
  std::string pending_;
};

}  // namespace chalk::record
