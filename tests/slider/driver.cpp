/*
 * Passes script lines to the program and matches its answers in order. A snapshot or time request
 * takes the very next reply as its own, so earlier replies must already be read. Waiting for the
 * exit closes the script, which makes it the last step.
 */
#include "driver.h"

#include <stdexcept>

namespace slidertest {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

Program::Program(const std::string& binary, const TempDir& dir)
    : dir_(dir), program_(binary, dir.path()) {}

void Program::send(const std::string& line) {
  if (!program_.send(line + "\n"))
    throw std::runtime_error("writing the script: the program is gone");
}

std::string Program::reply(std::chrono::milliseconds limit) { return program_.reply(limit); }

std::string Program::expect_reply(const std::string& line) {
  const std::string got = reply();
  // Only the start must match, so "sync " accepts "sync 40"; "<eof>" and "<timeout>" throw.
  if (got.rfind(line, 0) != 0)
    throw std::runtime_error("the program replied '" + got + "' to '" + line + "'");
  return got;
}

Image Program::snap() {
  // Alternates between snap0 and snap1; the third snapshot overwrites the first.
  const std::string path = dir_.file("snap" + std::to_string(snaps_++ % 2) + ".ppm");
  send("snap " + path);
  expect_reply("snap " + path);
  auto image = xvfb::read_ppm(path);
  if (!image) throw std::runtime_error("unreadable snapshot " + path);
  return *image;
}

double Program::sync() {
  send("sync");
  return std::stod(expect_reply("sync ").substr(5));
}

std::optional<int> Program::wait_exit(std::chrono::milliseconds limit) {
  program_.close_script();
  // One deadline covers both draining replies and waiting for the exit.
  const auto deadline = Clock::now() + limit;
  for (std::string line = reply(limit); line != "<eof>" && line != "<timeout>";
       line = reply(xvfb::remaining(deadline)))
    if (line.rfind("exit ", 0) == 0) replied_exit_ = std::stoi(line.substr(5));
  return program_.wait_for(xvfb::remaining(deadline));
}

}  // namespace slidertest
