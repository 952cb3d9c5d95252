// The real blaster binary run headless and driven through FIFOs, as a player or a
// grading script would drive it: lines go to its script channel, and its answers
// (snapshots taken, virtual time, exit status) come back on the reply channel. Every
// wait is bounded, and a program still running at the end is killed.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "picture.h"
#include "fifo_program.h"

namespace blastertest {

using namespace std::chrono_literals;

class Session {
 public:
  // Starts the program headless on a screen of `screen` (WxH).
  explicit Session(const std::string& screen = "800x600");
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Sends script lines (each ending in a newline); false when the program is gone.
  bool send(const std::string& lines);
  // The next reply line; "<eof>" once the program has closed the channel, "<timeout>"
  // after `limit`.
  std::string reply(std::chrono::milliseconds limit = 30s);

  // The window as it is now (a `snap` and its reply); an empty image on failure.
  Image snap();
  // The virtual time in ms (a `sync` and its reply); a negative value on failure.
  double sync();

  // Closes the script channel and waits (bounded) for the program's end: its exit
  // status as the reply channel reports it, or nothing.
  std::optional<int> finish(std::chrono::milliseconds limit = 30s);

  const std::string& directory() const { return dir_; }

 private:
  std::string dir_;
  int snaps_ = 0;
  std::unique_ptr<support::FifoProgram> program_;
};

}  // namespace blastertest
