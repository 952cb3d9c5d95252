#include "session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace blastertest {
namespace {

using Clock = std::chrono::steady_clock;

const std::string program = BGI_BUILD_DIR "/blaster/blaster";

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

extern "C" void on_alarm(int) {}

// Opens a FIFO for writing, waiting at most `seconds` for its reader: the alarm
// interrupts a blocking open (installed without SA_RESTART), which then fails.
int open_writer(const std::string& path, unsigned seconds) {
  struct sigaction action {};
  action.sa_handler = on_alarm;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ::sigaction(SIGALRM, &action, &previous);
  ::alarm(seconds);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  const int error = errno;
  ::alarm(0);
  ::sigaction(SIGALRM, &previous, nullptr);
  errno = error;
  return fd;
}

}  // namespace

Session::Session(const std::string& screen) {
  // A program that died early must fail the test, not end it through SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  // Snapshots go through memory where it can be had: a robot takes thousands.
  std::error_code error;
  const bool shm =
      std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0;
  std::string pattern =
      ((shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
       "blaster-XXXXXX")
          .string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  const std::string script = dir_ + "/script", replies = dir_ + "/reply";
  if (::mkfifo(script.c_str(), 0600) != 0 || ::mkfifo(replies.c_str(), 0600) != 0)
    throw std::runtime_error(std::string("mkfifo: ") + std::strerror(errno));
  // The reply channel is open for reading before the program starts, so its open for
  // writing finds a reader at once; the script channel's open then waits for it.
  reply_fd_ = ::open(replies.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reply_fd_ < 0) throw std::runtime_error(std::string("open reply: ") + std::strerror(errno));
  child_ = std::make_unique<xvfb::Child>(
      std::vector<std::string>{program},
      std::vector<std::pair<std::string, std::string>>{{"BGI_BACKEND", "headless"},
                                                       {"BGI_SCREEN", screen},
                                                       {"BGI_SCRIPT", script},
                                                       {"BGI_REPLY", replies}});
  script_fd_ = open_writer(script, 10);
  if (script_fd_ < 0)
    throw std::runtime_error(program + " did not open its script: " + std::strerror(errno));
  ::fcntl(script_fd_, F_SETFL, ::fcntl(script_fd_, F_GETFL) | O_NONBLOCK);
}

Session::~Session() {
  if (script_fd_ >= 0) ::close(script_fd_);
  child_.reset();  // kills it if still running
  if (reply_fd_ >= 0) ::close(reply_fd_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

bool Session::send(const std::string& lines) {
  if (script_fd_ < 0) return false;
  // A program that stops reading must not hold the driver: each wait for room in the
  // FIFO is bounded.
  const auto deadline = Clock::now() + 30s;
  std::size_t done = 0;
  while (done < lines.size()) {
    pollfd p{script_fd_, POLLOUT, 0};
    const int ready = ::poll(&p, 1, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (p.revents & (POLLERR | POLLHUP)) != 0) return false;
    const ssize_t n = ::write(script_fd_, lines.data() + done, lines.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Session::reply(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    const std::size_t feed = buffer_.find('\n');
    if (feed != std::string::npos) {
      std::string line = buffer_.substr(0, feed);
      buffer_.erase(0, feed + 1);
      return line;
    }
    if (at_end_) return "<eof>";
    pollfd p{reply_fd_, POLLIN, 0};
    const int n = ::poll(&p, 1, remaining_ms(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return "<timeout>";
    char chunk[512];
    const ssize_t got = ::read(reply_fd_, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0)
      at_end_ = true;
    else
      buffer_.append(chunk, static_cast<std::size_t>(got));
  }
}

Image Session::snap() {
  // Two files in turn: a picture is read before the next one overwrites its file.
  const std::string path = dir_ + "/snap" + std::to_string(snaps_++ % 2) + ".ppm";
  if (!send("snap " + path + "\n")) return {};
  if (reply() != "snap " + path) return {};
  return read_ppm(path);
}

double Session::sync() {
  if (!send("sync\n")) return -1;
  const std::string line = reply();
  if (line.rfind("sync ", 0) != 0) return -1;
  return std::strtod(line.c_str() + 5, nullptr);
}

std::optional<int> Session::finish(std::chrono::milliseconds limit) {
  if (script_fd_ >= 0) {
    ::close(script_fd_);
    script_fd_ = -1;
  }
  const auto deadline = Clock::now() + limit;
  std::optional<int> status;
  for (;;) {
    const std::string line = reply(std::chrono::milliseconds(remaining_ms(deadline)));
    if (line == "<eof>" || line == "<timeout>") break;
    if (line.rfind("exit ", 0) == 0) status = std::atoi(line.c_str() + 5);
  }
  const auto ended = child_->wait_for(std::chrono::milliseconds(remaining_ms(deadline)) + 1s);
  if (!ended || (status && *ended != *status)) return std::nullopt;
  return status;
}

}  // namespace blastertest
