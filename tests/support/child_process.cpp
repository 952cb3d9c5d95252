/*
 * Starts programs with fork and exec, waits for them within a time limit and gathers what they
 * write through pipes. The constructor prepares everything, forks and keeps the read ends;
 * wait_for() reaps the child and collects its standard error, output() drains its standard output,
 * and stop() ends a child that has not been reaped. The waits fix a deadline at their start and
 * give each poll only the time left, so an interrupted call does not lengthen them. run() combines
 * these steps for a single command.
 */
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

int remaining_ms(Clock::time_point deadline) {
  return static_cast<int>(remaining(deadline).count());
}

}  // namespace

std::chrono::milliseconds remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // The clamp matters to poll(), which takes a negative timeout as waiting without end.
  return left.count() > 0 ? left : 0ms;
}

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    struct stat st;
    // An empty PATH entry (end == start) is skipped. The regular-file test is needed because
    // directories usually pass X_OK too.
    if (end > start && ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

Child::Child(const std::vector<std::string>& argv, const Launch& launch) {
  const auto& env = launch.env;
  const bool capture = launch.capture, quiet = launch.quiet;
  const int keep_fd = launch.keep_fd;
  if (argv.empty()) throw std::invalid_argument("Child: empty command");
  // Everything the child needs is prepared before fork: after it, only calls that
  // are safe in a forked child.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    // Only inherited variables are dropped: those of the launch are added after this loop,
    // whatever their prefix.
    if (!launch.drop_prefix.empty() && key.rfind(launch.drop_prefix, 0) == 0) continue;
    bool replaced = false;
    for (const auto& [k, v] : env) replaced = replaced || k == key;
    if (!replaced) env_strings.push_back(entry);
  }
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  // These pointers lead into env_strings, which must not grow or change from here until the exec.
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& s : args) argp.push_back(s.data());
  argp.push_back(nullptr);

  int out[2] = {-1, -1};
  // Close-on-exec keeps these ends out of other children, where a stray write end would hold back
  // the end of the output. The copies made by dup2 do not carry the flag.
  if (capture && ::pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  int err[2] = {-1, -1};
  if (launch.capture_errors && ::pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  const int null_fd = quiet ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
  const int input_fd = launch.no_input ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ > 0 && null_fd >= 0) ::close(null_fd);
  if (pid_ > 0 && input_fd >= 0) ::close(input_fd);
  if (pid_ == 0) {
    // The child must not outlive the test, however the test ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before the prctl call, its death signal would never come; a changed
    // parent id shows that.
    if (::getppid() != parent) ::_exit(127);
    // The order decides between settings: out_fd replaces the capture pipe, and capture_errors
    // replaces /dev/null.
    if (capture) ::dup2(out[1], STDOUT_FILENO);
    if (launch.out_fd >= 0) ::dup2(launch.out_fd, STDOUT_FILENO);
    if (null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
    if (launch.capture_errors) ::dup2(err[1], STDERR_FILENO);
    if (input_fd >= 0) ::dup2(input_fd, STDIN_FILENO);
    if (keep_fd >= 0) ::fcntl(keep_fd, F_SETFD, 0);
    ::execvpe(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  // The parent must give up its write end, or its reads would never meet the end of the pipe.
  if (capture) {
    ::close(out[1]);
    out_fd_ = out[0];
  }
  if (launch.capture_errors) {
    ::close(err[1]);
    err_fd_ = err[0];
  }
}

Child::~Child() {
  stop();
  if (out_fd_ >= 0) ::close(out_fd_);
  if (err_fd_ >= 0) ::close(err_fd_);
}

void Child::read_errors() {
  char chunk[4096];
  const ssize_t n = ::read(err_fd_, chunk, sizeof chunk);
  if (n > 0) {
    errors_.append(chunk, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    ::close(err_fd_);
    err_fd_ = -1;
  }
}

std::optional<int> Child::wait_for(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  if (!reaped_) {
    // A pidfd becomes readable when the process ends, so one poll can watch for that and for error
    // output together.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    for (;;) {
      // Asked before the deadline is checked, so a limit of 0 still notices a child that has
      // already ended.
      const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
      if (r == pid_) {
        reaped_ = true;
        break;
      }
      if (r < 0 && errno != EINTR) break;
      const int left = remaining_ms(deadline);
      if (left == 0) break;
      // Waits for the child's end and reads its standard error meanwhile, so that a
      // child that writes much is never stuck on a full pipe. Without a pidfd the wait
      // is in short steps (poll leaves out the fds that are -1).
      pollfd p[2] = {{pidfd, POLLIN, 0}, {err_fd_, POLLIN, 0}};
      if (::poll(p, 2, pidfd >= 0 ? left : std::min(left, 5)) > 0 && err_fd_ >= 0 &&
          p[1].revents != 0)
        read_errors();
    }
    if (pidfd >= 0) ::close(pidfd);
  }
  if (!reaped_) return std::nullopt;
  // The child is gone: what it wrote to standard error, up to the pipe's end.
  while (err_fd_ >= 0) {
    pollfd p{err_fd_, POLLIN, 0};
    // A descendant may still hold the pipe open, so the deadline applies here too. Once it has
    // passed, a timeout of 0 still takes what is already there.
    const int ready = ::poll(&p, 1, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    read_errors();
  }
  // An exit with 3 gives 3, a death by SIGKILL (9) gives -9.
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  return -WTERMSIG(status_);
}

std::string Child::output(std::chrono::milliseconds limit) {
  std::string text;
  if (out_fd_ < 0) return text;
  const auto deadline = Clock::now() + limit;
  char buffer[4096];
  for (;;) {
    pollfd p{out_fd_, POLLIN, 0};
    const int left = remaining_ms(deadline);
    const int ready = ::poll(&p, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    // On a timeout the text read so far is returned and the pipe stays open for a later call.
    if (ready <= 0) break;
    const ssize_t n = ::read(out_fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

void Child::stop() {
  // A pid of -1 would make kill() signal every process it may, and the pid of a reaped child may
  // already belong to another process.
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGTERM);
  if (!wait_for(2s)) {
    ::kill(pid_, SIGKILL);
    wait_for(5s);
  }
}

Result run(const std::vector<std::string>& argv, std::chrono::milliseconds limit, bool quiet) {
  Child child(argv, {}, true, -1, quiet);
  const auto start = Clock::now();
  Result result;
  // The output is read before the wait because wait_for() does not drain it, and a child stuck on
  // a full pipe would never end. Both share the limit: if reading took 4 s of 10 s, the wait gets
  // 6 s.
  result.out = child.output(limit);
  const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  const auto status = child.wait_for(used < limit ? limit - used : 0ms);
  result.status = status && *status >= 0 ? *status : -1;
  return result;
}

}  // namespace support
