#include "driver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace slidertest {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

Program::Program(const std::string& binary, const TempDir& dir) : dir_(dir) {
  std::signal(SIGPIPE, SIG_IGN);  // a program that died must fail the test, not end it
  const std::string script = dir.file("script.fifo"), reply = dir.file("reply.fifo");
  if (::mkfifo(script.c_str(), 0600) != 0) fail("mkfifo " + script);
  if (::mkfifo(reply.c_str(), 0600) != 0) fail("mkfifo " + reply);
  // Opened without waiting for a writer; poll then waits for the program's lines.
  reply_ = ::open(reply.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reply_ < 0) fail("open " + reply);
  child_ = std::make_unique<xvfb::Child>(
      std::vector<std::string>{binary},
      std::vector<std::pair<std::string, std::string>>{
          {"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", script}, {"BGI_REPLY", reply}});
  // The script FIFO has no reader until the program opens it: until then opening it
  // for writing without blocking fails with ENXIO.
  const auto deadline = Clock::now() + 10s;
  while ((script_ = ::open(script.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    if (errno != ENXIO || Clock::now() > deadline) fail("open " + script);
    if (child_->wait_for(0ms)) throw std::runtime_error(binary + " ended before reading");
    std::this_thread::sleep_for(5ms);
  }
  ::fcntl(script_, F_SETFL, 0);  // from now on writes block as usual
}

Program::~Program() {
  if (script_ >= 0) ::close(script_);
  if (reply_ >= 0) ::close(reply_);
  child_.reset();  // kills the program if it still runs
}

void Program::send(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(script_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    fail("writing the script");
}

std::string Program::reply(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    const std::size_t feed = buffer_.find('\n');
    if (feed != std::string::npos) {
      std::string line = buffer_.substr(0, feed);
      buffer_.erase(0, feed + 1);
      return line;
    }
    if (replies_ended_) return "<eof>";
    pollfd p{reply_, POLLIN, 0};
    const int n = ::poll(&p, 1, remaining_ms(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return "<timeout>";
    char chunk[512];
    const ssize_t got = ::read(reply_, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0)
      replies_ended_ = true;
    else
      buffer_.append(chunk, static_cast<std::size_t>(got));
  }
}

std::string Program::expect_reply(const std::string& line) {
  const std::string got = reply();
  if (got.rfind(line, 0) != 0)
    throw std::runtime_error("the program replied '" + got + "' to '" + line + "'");
  return got;
}

Image Program::snap() {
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
  if (script_ >= 0) ::close(script_);
  script_ = -1;
  const auto deadline = Clock::now() + limit;
  for (std::string line = reply(limit); line != "<eof>" && line != "<timeout>";
       line = reply(std::chrono::milliseconds(remaining_ms(deadline))))
    if (line.rfind("exit ", 0) == 0) replied_exit_ = std::stoi(line.substr(5));
  return child_->wait_for(std::chrono::milliseconds(remaining_ms(deadline)));
}

}  // namespace slidertest
