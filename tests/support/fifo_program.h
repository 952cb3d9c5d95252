// A real program run headless and driven through its script and reply FIFOs, as a
// player or a grading script would drive it: lines go to the script channel, and the
// answers (snapshots taken, virtual time, exit status) come back line by line on the
// reply channel. Every wait is bounded, and a program still running at the end is
// killed.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"  // Child

namespace support {

using namespace std::chrono_literals;

class FifoProgram {
 public:
  using Settings = std::vector<std::pair<std::string, std::string>>;

  // Makes the FIFOs script.fifo and reply.fifo in `dir` and starts `binary` on them
  // headless, with `settings` added to its environment. Opens the reply channel for
  // reading, then the script for writing, as the program opens them in that order;
  // each open waits at most 10 s for the program. Throws std::runtime_error when any
  // of it fails; the program is then killed.
  FifoProgram(const std::string& binary, const std::string& dir, const Settings& settings = {})
      : FifoProgram(std::vector<std::string>{binary}, dir, settings) {}
  // The same for a program with arguments: argv[0] is the binary.
  FifoProgram(const std::vector<std::string>& argv, const std::string& dir,
              const Settings& settings = {});
  ~FifoProgram();
  FifoProgram(const FifoProgram&) = delete;
  FifoProgram& operator=(const FifoProgram&) = delete;

  // Sends script text (whole lines, each ending in a line feed); each wait for room in
  // the FIFO is bounded. False when the program is gone or stopped reading.
  bool send(const std::string& lines);

  // The next reply line; "<eof>" once the program has closed the channel, "<timeout>"
  // after `limit`.
  std::string reply(std::chrono::milliseconds limit = 30s);

  // Closes the script channel: the program sees the end of its script.
  void close_script();

  // Closes the reply channel, as a driver that stops listening does; reply() then
  // gives "<eof>".
  void close_replies();

  // Waits up to `limit` for the program's end: its exit status (-signal when a signal
  // ended it), or nothing when it is still running.
  std::optional<int> wait_for(std::chrono::milliseconds limit);

  // The program's process (its memory can be read in /proc while it runs).
  pid_t pid() const { return child_->pid(); }

 private:
  int reply_fd_ = -1;
  int script_fd_ = -1;
  std::string buffer_;
  bool at_end_ = false;
  std::unique_ptr<Child> child_;
};

}  // namespace support
