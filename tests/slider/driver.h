// The real slider program, headless, driven through its script and reply FIFOs: the
// driver sends script lines, reads the replies and looks at snapshots. Every wait is
// bounded, and the program is killed if the driver gives up on it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "harness.h"
#include "picture.h"
#include "fifo_program.h"

namespace slidertest {

class Program {
 public:
  // Starts `binary` on FIFOs in `dir` (see support::FifoProgram).
  Program(const std::string& binary, const TempDir& dir);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Sends script lines (a line feed is added).
  void send(const std::string& line);

  // The next reply line; "<eof>" once the program has closed the channel, "<timeout>"
  // after the limit.
  std::string reply(std::chrono::milliseconds limit = std::chrono::seconds(20));

  // What the window shows now.
  Image snap();
  // The virtual time in ms.
  double sync();

  // Closes the script (the driver has nothing more to say: the program reads a line
  // after each input line at once, so only the end of the script lets it act on the
  // last one) and waits for the program's end: its exit status (-signal when a signal ended it);
  // nothing if it does not end within the limit. replied_exit() is the status that the
  // program's last reply ("exit N") gave.
  std::optional<int> wait_exit(std::chrono::milliseconds limit = std::chrono::seconds(20));
  std::optional<int> replied_exit() const { return replied_exit_; }

 private:
  std::string expect_reply(const std::string& line);

  const TempDir& dir_;
  support::FifoProgram program_;
  int snaps_ = 0;
  std::optional<int> replied_exit_;
};

}  // namespace slidertest
