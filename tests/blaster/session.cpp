/*
 * Runs the program with a temporary directory of its own and talks to it line by line. snap and
 * sync each send one request and take the next reply as its answer, so a caller must first read
 * the replies to its own send calls. finish closes the script and reads the remaining replies for
 * the exit status; the destructor removes the directory.
 */
#include "session.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace blastertest {
namespace {

using Clock = std::chrono::steady_clock;

const std::string program = BGI_BUILD_DIR "/blaster/blaster";

}  // namespace

Session::Session(const std::string& screen) {
  // Snapshots go through memory where it can be had: a robot takes thousands.
  std::error_code error;
  const bool shm =
      std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0;
  std::string pattern =
      ((shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
       "blaster-XXXXXX")
          .string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  try {
    program_ = std::make_unique<support::FifoProgram>(
        program, dir_, support::FifoProgram::Settings{{"BGI_SCREEN", screen}});
  } catch (...) {
    // The destructor does not run when the constructor throws, so the directory has to be removed
    // here.
    std::filesystem::remove_all(dir_, error);
    throw;
  }
}

Session::~Session() {
  program_.reset();  // kills it if still running
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

bool Session::send(const std::string& lines) { return program_->send(lines); }

std::string Session::reply(std::chrono::milliseconds limit) { return program_->reply(limit); }

Image Session::snap() {
  // Two files in turn: a picture is read before the next one overwrites its file.
  const std::string path = dir_ + "/snap" + std::to_string(snaps_++ % 2) + ".ppm";
  if (!send("snap " + path + "\n")) return {};
  if (reply() != "snap " + path) return {};
  return xvfb::read_ppm(path).value_or(Image{});
}

double Session::sync() {
  if (!send("sync\n")) return -1;
  const std::string line = reply();
  if (line.rfind("sync ", 0) != 0) return -1;
  return std::strtod(line.c_str() + 5, nullptr);
}

std::optional<int> Session::finish(std::chrono::milliseconds limit) {
  program_->close_script();
  // One deadline covers all the replies, so a program that keeps answering cannot stretch the
  // wait.
  const auto deadline = Clock::now() + limit;
  std::optional<int> status;
  for (;;) {
    const std::string line = reply(xvfb::remaining(deadline));
    if (line == "<eof>" || line == "<timeout>") break;
    if (line.rfind("exit ", 0) == 0) status = std::atoi(line.c_str() + 5);
  }
  const auto ended = program_->wait_for(xvfb::remaining(deadline) + 1s);
  // A status that differs from the reported one gives nothing; so does a run without an "exit"
  // line, as status is then still empty.
  if (!ended || (status && *ended != *status)) return std::nullopt;
  return status;
}

}  // namespace blastertest
