#include "fifo_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

int remaining_ms(Clock::time_point deadline) {
  return static_cast<int>(remaining(deadline).count());
}

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

extern "C" void on_alarm(int) {}

// Opens a FIFO, waiting at most `seconds` for the other side: the alarm interrupts a
// blocking open (installed without SA_RESTART), which then fails with EINTR.
int open_within(const std::string& path, int flags, unsigned seconds) {
  struct sigaction action {};
  action.sa_handler = on_alarm;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ::sigaction(SIGALRM, &action, &previous);
  ::alarm(seconds);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  const int error = errno;
  ::alarm(0);
  ::sigaction(SIGALRM, &previous, nullptr);
  errno = error;
  return fd;
}

}  // namespace

FifoProgram::FifoProgram(const std::vector<std::string>& argv, const std::string& dir,
                         const Settings& settings) {
  const std::string& binary = argv.at(0);
  // A program that died early must fail the test, not end it through SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  const std::string script = dir + "/script.fifo", replies = dir + "/reply.fifo";
  if (::mkfifo(script.c_str(), 0600) != 0) fail("mkfifo " + script);
  if (::mkfifo(replies.c_str(), 0600) != 0) fail("mkfifo " + replies);
  Settings env{{"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", script}, {"BGI_REPLY", replies}};
  env.insert(env.end(), settings.begin(), settings.end());
  child_ = std::make_unique<Child>(argv, env);
  // Both opens block until the program opens the other end, in the program's order:
  // the reply channel first, then the script. A program that opened them the other way
  // round would meet this driver in a deadlock, which the time limit turns into an error.
  reply_fd_ = open_within(replies, O_RDONLY, 10);
  if (reply_fd_ < 0) fail(binary + " did not open its reply channel " + replies);
  script_fd_ = open_within(script, O_WRONLY, 10);
  if (script_fd_ < 0) {
    const int error = errno;
    ::close(reply_fd_);  // no destructor runs for a constructor that throws
    errno = error;
    fail(binary + " did not open its script " + script);
  }
  // From here on every wait is a bounded poll.
  ::fcntl(reply_fd_, F_SETFL, ::fcntl(reply_fd_, F_GETFL) | O_NONBLOCK);
  ::fcntl(script_fd_, F_SETFL, ::fcntl(script_fd_, F_GETFL) | O_NONBLOCK);
}

FifoProgram::~FifoProgram() {
  if (script_fd_ >= 0) ::close(script_fd_);
  child_.reset();  // kills it if still running
  if (reply_fd_ >= 0) ::close(reply_fd_);
}

bool FifoProgram::send(const std::string& lines) {
  if (script_fd_ < 0) return false;
  // A program that stops reading must not hold the driver.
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

std::string FifoProgram::reply(std::chrono::milliseconds limit) {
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

void FifoProgram::close_script() {
  if (script_fd_ >= 0) ::close(script_fd_);
  script_fd_ = -1;
}

void FifoProgram::close_replies() {
  if (reply_fd_ >= 0) ::close(reply_fd_);
  reply_fd_ = -1;
  buffer_.clear();
  at_end_ = true;
}

std::optional<int> FifoProgram::wait_for(std::chrono::milliseconds limit) {
  return child_->wait_for(limit);
}

}  // namespace support
