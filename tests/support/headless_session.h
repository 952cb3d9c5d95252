// A real program run headless in a session of its own, driven through its script and
// reply FIFOs as a player or a grading script would drive it: script lines go in, and
// snapshots of the window and the virtual time come back, as do the program's exit
// status at its end. The FIFOs and snapshots lie in a folder of the session's own (in
// memory where it can be had: a robot takes thousands of snapshots), removed at its
// end. Every wait is bounded, and a program still running at the end is killed.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "fifo_program.h"
#include "image.h"
#include "temp_dir.h"

namespace support {

class HeadlessSession {
 public:
  // Starts `program` headless on a screen of `screen` (WxH); with an empty `screen`,
  // on the one BGI_SCREEN of this process names, or the backend's default. Throws
  // std::runtime_error when it does not start (see FifoProgram).
  explicit HeadlessSession(const std::string& program, const std::string& screen = "")
      : HeadlessSession(std::vector<std::string>{program}, screen) {}
  // The same for a program with arguments: argv[0] is the program.
  explicit HeadlessSession(const std::vector<std::string>& argv, const std::string& screen = "");
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // Sends script lines, separated by line feeds (one is added after the last when it
  // has none). Throws std::runtime_error when the program is gone or stopped reading.
  void send(const std::string& lines);

  // The next reply line; "<eof>" once the program has closed the channel, "<timeout>"
  // after `limit`.
  std::string reply(std::chrono::milliseconds limit = 30s);

  // The window as it is now (a `snap` and its reply). Throws std::runtime_error when
  // the program does not take it.
  Image snap();
  // The virtual time in ms (a `sync` and its reply). Throws std::runtime_error when the
  // program does not reply.
  double sync();

  // Closes the script, so that the program acts on its last line (after an input line
  // it reads on at once, until the end of the script), and waits, bounded, for its
  // end: its exit status, when the program ended with the status that its last reply
  // ("exit N") gave; nothing otherwise.
  std::optional<int> finish(std::chrono::milliseconds limit = 30s);

  // The program's process.
  pid_t pid() const { return program_.pid(); }

 private:
  std::string expect_reply(const std::string& start);

  TempDir dir_{TempDir::Where::memory};
  FifoProgram program_;  // declared after the folder: it goes first
  int snaps_ = 0;
};

}  // namespace support
