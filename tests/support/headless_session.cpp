/*
 * Requests go out through send() and answers come back through reply(), and nothing but order ties
 * one to the other. snap() and sync() each write one line and take the next reply, so an earlier
 * reply left unread makes them throw. finish() closes the script, after which send() throws.
 */
#include "headless_session.h"

#include <cstdlib>
#include <stdexcept>

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

FifoProgram::Settings screen_setting(const std::string& screen) {
  if (screen.empty()) return {};
  return {{"BGI_SCREEN", screen}};
}

}  // namespace

HeadlessSession::HeadlessSession(const std::vector<std::string>& argv, const std::string& screen)
    : program_(argv, dir_.path(), screen_setting(screen)) {}

void HeadlessSession::send(const std::string& lines) {
  const bool ended = !lines.empty() && lines.back() == '\n';
  if (!program_.send(ended ? lines : lines + "\n"))
    throw std::runtime_error("writing the script: the program is gone");
}

std::string HeadlessSession::reply(std::chrono::milliseconds limit) {
  return program_.reply(limit);
}

std::string HeadlessSession::expect_reply(const std::string& start) {
  const std::string got = reply();
  // This is a prefix test, which "<eof>" and "<timeout>" also fail, so a lost or late answer
  // becomes an exception.
  if (got.rfind(start, 0) != 0)
    throw std::runtime_error("the program replied '" + got + "' where '" + start + "' was due");
  return got;
}

Image HeadlessSession::snap() {
  // Two files in turn: a picture is read before the next one overwrites its file.
  const std::string path = dir_.file("snap" + std::to_string(snaps_++ % 2) + ".ppm");
  send("snap " + path);
  expect_reply("snap " + path);
  auto image = read_ppm(path);
  if (!image) throw std::runtime_error("unreadable snapshot " + path);
  return *image;
}

double HeadlessSession::sync() {
  send("sync");
  // Skips the five characters of "sync ", so "sync 40" gives 40.0.
  return std::strtod(expect_reply("sync ").c_str() + 5, nullptr);
}

std::optional<int> HeadlessSession::finish(std::chrono::milliseconds limit) {
  program_.close_script();
  const auto deadline = Clock::now() + limit;
  std::optional<int> replied;
  for (;;) {
    const std::string line = reply(remaining(deadline));
    if (line == "<eof>" || line == "<timeout>") break;
    if (line.rfind("exit ", 0) == 0) replied = std::atoi(line.c_str() + 5);
  }
  // Draining and waiting share one deadline; the extra second still lets the process end when the
  // replies used up the limit.
  const auto ended = program_.wait_for(remaining(deadline) + 1s);
#ifdef _WIN32
  // Windows' programs reply no exit line (exit handlers learn no status there): the
  // process's exit code alone tells it.
  if (!replied) replied = ended;
#endif
  // A reply of "exit 3" from a program then ended by signal 9 compares -9 with 3 and gives
  // nothing.
  if (!ended || !replied || *ended != *replied) return std::nullopt;
  return replied;
}

}  // namespace support
