// A program driven line by line through FIFOs (see live_run.h).
#include "live_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace chalk::record {

bool LiveRun::start(const std::string& program, const std::string& folder,
                    const std::string& stdin_path, const std::string& screen, std::string& error) {
  const std::string script = folder + "/script.fifo", reply = folder + "/reply.fifo";
  // mkfifo fails when the name already exists, so each run needs a folder without these two FIFOs.
  if (::mkfifo(script.c_str(), 0600) != 0 || ::mkfifo(reply.c_str(), 0600) != 0) {
    error = "cannot make FIFOs in " + folder + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::string> env_text;
  // The inherited BGI_ settings and TZ are dropped, so that the child sees only the values added
  // below and no second entry of the same name.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "BGI_", 4) != 0 && std::strncmp(*e, "TZ=", 3) != 0)
      env_text.emplace_back(*e);
  env_text.insert(env_text.end(), {"BGI_BACKEND=headless", "BGI_SCRIPT=" + script,
                                   "BGI_REPLY=" + reply, "BGI_SCREEN=" + screen, "TZ=UTC"});
  // These pointers lead into env_text, which must not change from here until execve. The lists are
  // built before the fork, which leaves the child little more than system calls to make.
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string argv0 = program;
  char* argv[] = {argv0.data(), nullptr};
  const std::string input = stdin_path.empty() ? "/dev/null" : stdin_path;
  pid_ = ::fork();
  if (pid_ < 0) {
    error = std::string("cannot start the program: ") + std::strerror(errno);
    return false;
  }
  if (pid_ == 0) {
    const int in = ::open(input.c_str(), O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    // What the program prints is kept in its folder (the recorder names it in the case).
    const int out = ::open((folder + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) ::dup2(out, 1);
    ::chdir(folder.c_str());
    ::execve(argv[0], argv, env.data());
    ::_exit(127);
  }
  // The program opens its reply channel first, then the script.
  reply_ = ::open(reply.c_str(), O_RDONLY | O_CLOEXEC);
  // Opening one end of a FIFO blocks until the other end is opened. These two opens must therefore
  // keep the program's own order; swapped, each side would wait for the other.
  script_ = ::open(script.c_str(), O_WRONLY | O_CLOEXEC);
  if (reply_ < 0 || script_ < 0) {
    error = std::string("cannot open the program's FIFOs: ") + std::strerror(errno);
    return false;
  }
  ::signal(SIGPIPE, SIG_IGN);
  return true;
}

LiveRun::~LiveRun() {
  if (script_ >= 0) ::close(script_);
  if (reply_ >= 0) ::close(reply_);
  if (pid_ > 0 && !exit_status) {
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
  }
}

// The newline ends the script line, so the caller passes the line without one. A short write
// counts as a failure.
bool LiveRun::send(const std::string& line) {
  const std::string text = line + "\n";
  return ::write(script_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool LiveRun::read_reply_line(std::string& line, int timeout_ms) {
  for (;;) {
    // Lines already received are served before polling, since poll knows nothing of bytes that
    // were read earlier. If one read brings two lines, the first is returned and the second stays
    // in pending_ for the next call.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    pollfd p{reply_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    // Zero means that the time ran out, a negative value that poll failed.
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(reply_, buffer, sizeof buffer);
    // Zero here means that the program has closed its end; an unfinished line stays in pending_.
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

bool LiveRun::snap(const std::string& path) {
  if (exit_status || !send("snap " + path)) return false;
  // Replies that are neither an exit nor this snapshot's are read and dropped. Each call waits
  // with a timeout of 10 seconds.
  for (std::string line; read_reply_line(line, 10000);) {
    if (line.rfind("exit ", 0) == 0) {
      // The number starts after the five characters of "exit ", so "exit 3" gives 3. Storing it
      // makes later calls of snap fail at once and lets finish skip its reading.
      exit_status = std::atoi(line.c_str() + 5);
      return false;
    }
    if (line.rfind("snap " + path, 0) == 0) return true;
  }
  return false;
}

std::optional<int> LiveRun::finish(int ms) {
  // If snap has already seen the exit line, nothing is read here.
  for (std::string line; !exit_status && read_reply_line(line, ms);)
    if (line.rfind("exit ", 0) == 0) exit_status = std::atoi(line.c_str() + 5);
  int status;
  // The status returned is the one the program announced; waitpid only collects the ended process.
  // With no announcement the program is killed first, so that the wait below can end.
  if (exit_status) {
    ::waitpid(pid_, &status, 0);
    return exit_status;
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  return std::nullopt;
}

}  // namespace chalk::record
