// Real binaries run headless from scripts: how they end (closed, on their own key, a
// used-up script, a malformed line), the snapshot files and replies they write, and a
// driver that talks to a running program through FIFOs. Every run is bounded: a child
// that outlives its limit is killed and the test fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Strings = std::vector<std::string>;

const std::string slider = BGI_BUILD_DIR "/slider/slider";
const std::string waiter = BGI_BUILD_DIR "/tests/programs/waiter";

// Generous: a headless run takes milliseconds of real time, more under sanitizers.
constexpr auto run_limit = 30s;

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A program started with settings of its own (every other BGI_ setting removed); its
// standard error is collected. Killed and reaped at the end of the scope if still
// running.
class Child {
 public:
  Child(const Strings& argv, const std::vector<std::pair<std::string, std::string>>& settings) {
    Strings env;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::strncmp(*e, "BGI_", 4) != 0) env.emplace_back(*e);
    for (const auto& [name, value] : settings) env.push_back(name + "=" + value);
    std::vector<char*> envp, args;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    Strings argv_copy = argv;
    for (std::string& s : argv_copy) args.push_back(s.data());
    args.push_back(nullptr);

    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const int failed = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    err_fd_ = err[0];
    if (failed != 0) {
      pid_ = -1;
      throw std::runtime_error(argv[0] + ": cannot start: " + std::strerror(failed));
    }
    pid_fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (pid_fd_ < 0) throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
  }

  ~Child() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (pid_fd_ >= 0) ::close(pid_fd_);
    if (err_fd_ >= 0) ::close(err_fd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Waits for the end, at most `limit`: the exit status (-signal when a signal ended
  // it), or nothing when the limit passed and the child was killed.
  std::optional<int> wait(std::chrono::milliseconds limit = run_limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      pollfd fds[2] = {{pid_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
      const int n = ::poll(fds, err_fd_ >= 0 ? 2 : 1, remaining_ms(deadline));
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        reaped_ = true;
        return std::nullopt;
      }
      if (err_fd_ >= 0 && fds[1].revents != 0) read_errors();
      if (fds[0].revents != 0) break;
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    while (err_fd_ >= 0) read_errors();  // the pipe's writer is gone: up to its end
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  const std::string& errors() const { return errors_; }

 private:
  void read_errors() {
    char chunk[4096];
    const ssize_t n = ::read(err_fd_, chunk, sizeof chunk);
    if (n > 0) {
      errors_.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      ::close(err_fd_);
      err_fd_ = -1;
    }
  }

  pid_t pid_ = -1;
  int pid_fd_ = -1;
  int err_fd_ = -1;
  bool reaped_ = false;
  std::string errors_;
};

Strings lines_of(const std::string& path) {
  std::ifstream in(path);
  Strings lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The width and height in a PNG's header, or 0 by 0 when it is no PNG.
std::pair<int, int> png_size(const std::string& data) {
  static const char signature[] = "\x89PNG\r\n\x1a\n";
  if (data.size() < 24 || data.compare(0, 8, signature, 8) != 0 || data.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be32 = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(data[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/bgi-ending-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string write_script(const std::string& lines) const {
    const std::string p = path("script.txt");
    std::ofstream(p) << lines;
    return p;
  }

  std::string dir_;
};

// --- how a run ends ------------------------------------------------------------------

struct EndingCase {
  const char* name;
  const std::string* program;
  const char* argument;  // nullptr: none
  const char* script;
  int status;
  const char* on_stderr;  // a part of what the program says there ("" for anything)
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class Ending : public EndToEnd, public ::testing::WithParamInterface<EndingCase> {};

const EndingCase ending_cases[] = {
    {"SliderClosedInsideGetch", &slider, nullptr, "wait 100\nclose\n", 0, ""},
    {"ClosedInsideGetch", &waiter, "getch", "wait 100\nclose\n", 0, ""},
    {"ClosedInsideADelayLoop", &waiter, "delay", "wait 500\nclose\n", 0, ""},
    {"ClosedInsideAKbhitLoop", &waiter, "kbhit", "wait 500\nclose\n", 0, ""},
    {"EndsWithItsOwnStatusOnItsKey", &waiter, "getch", "wait 20\nkey a\n", 7, ""},
    {"SliderScriptUsedUp", &slider, nullptr, "wait 100\n", 3, "used up"},
    {"EmptyScriptUsedUp", &slider, nullptr, "", 3, "used up"},
    {"UsedUpWhileATimerRuns", &waiter, "delay", "wait 100\n", 3, "used up"},
    {"UsedUpWhilePolling", &waiter, "kbhit", "wait 100\n", 3, "used up"},
    {"SliderMalformedLine", &slider, nullptr, "wait 10\n\n# a comment\nwibble 3\nclose\n", 2,
     "line 4"},
    {"MalformedWaitInADelayLoop", &waiter, "delay", "wait 10\nwait -5\nclose\n", 2, "line 2"},
};

TEST_P(Ending, EndsWithItsStatusAndReportsIt) {
  const EndingCase& c = GetParam();
  Strings argv{*c.program};
  if (c.argument != nullptr) argv.emplace_back(c.argument);
  Child child(argv, {{"BGI_BACKEND", "headless"},
                     {"BGI_SCRIPT", write_script(c.script)},
                     {"BGI_REPLY", path("reply.txt")}});
  const std::optional<int> status = child.wait();
  ASSERT_TRUE(status.has_value()) << "still running after " << run_limit.count() << " s";
  EXPECT_EQ(*status, c.status) << child.errors();
  EXPECT_NE(child.errors().find(c.on_stderr), std::string::npos) << child.errors();
  const Strings replies = lines_of(path("reply.txt"));
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(replies.back(), "exit " + std::to_string(c.status));
}

INSTANTIATE_TEST_SUITE_P(Script, Ending, ::testing::ValuesIn(ending_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- snapshots -----------------------------------------------------------------------

TEST_F(EndToEnd, SnapLinesWriteTheWindowAndThePageAndReplyWhenWritten) {
  const std::string png = path("window.png"), ppm = path("window.ppm"), page = path("page.ppm");
  Child child({slider}, {{"BGI_BACKEND", "headless"},
                         {"BGI_SCREEN", "800x600"},
                         {"BGI_SCRIPT", write_script("wait 50\nsnap " + png + "\nsnap " + ppm +
                                                     "\nsnappage " + page + "\nclose\n")},
                         {"BGI_REPLY", path("reply.txt")}});
  const std::optional<int> status = child.wait();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0) << child.errors();
  EXPECT_EQ(lines_of(path("reply.txt")),
            (Strings{"snap " + png, "snap " + ppm, "snappage " + page, "exit 0"}));
  EXPECT_EQ(png_size(contents(png)), std::make_pair(640, 480));
  const std::string window = contents(ppm);
  const std::string header = "P6\n640 480\n255\n";
  EXPECT_EQ(window.substr(0, header.size()), header);
  EXPECT_EQ(window.size(), header.size() + 640u * 480u * 3u);
  const std::string page_header = "P6\n800 600\n255\n";  // the page has the screen's size
  EXPECT_EQ(contents(page).substr(0, page_header.size()), page_header);
}

// --- a driver on FIFOs ---------------------------------------------------------------

extern "C" void on_alarm(int) {}

// Opens a FIFO, waiting at most `seconds` for the other side: the alarm interrupts
// a blocking open (no SA_RESTART), which then fails with EINTR.
int open_within(const std::string& path, int flags, unsigned seconds) {
  struct sigaction action {};
  action.sa_handler = on_alarm;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGALRM, &action, nullptr);
  ::alarm(seconds);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  const int error = errno;
  ::alarm(0);
  errno = error;
  return fd;
}

// Reads the reply channel a line at a time, waiting at most a limit for each.
class Replies {
 public:
  explicit Replies(int fd) : fd_(fd) {}
  ~Replies() { ::close(fd_); }
  Replies(const Replies&) = delete;
  Replies& operator=(const Replies&) = delete;

  // The next line; "<eof>" once the writer has closed, "<timeout>" after the limit.
  std::string next(std::chrono::milliseconds limit = 10s) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      const std::size_t feed = buffer_.find('\n');
      if (feed != std::string::npos) {
        std::string line = buffer_.substr(0, feed);
        buffer_.erase(0, feed + 1);
        return line;
      }
      if (at_end_) return "<eof>";
      pollfd p{fd_, POLLIN, 0};
      const int n = ::poll(&p, 1, remaining_ms(deadline));
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) return "<timeout>";
      char chunk[512];
      const ssize_t got = ::read(fd_, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) at_end_ = true;
      else buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

 private:
  int fd_;
  std::string buffer_;
  bool at_end_ = false;
};

void send(int fd, const std::string& lines) {
  ASSERT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
}

TEST_F(EndToEnd, ADriverOnFifosSeesRepliesAsItGoesAndTheExitStatus) {
  ::signal(SIGPIPE, SIG_IGN);  // a program that died early must fail the test, not kill it
  const std::string script = path("script.fifo"), reply = path("reply.fifo");
  ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(reply.c_str(), 0600), 0);
  Child child({slider}, {{"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", script}, {"BGI_REPLY", reply}});

  // The reply channel first, as the program opens it first.
  const int reply_fd = open_within(reply, O_RDONLY, 10);
  ASSERT_GE(reply_fd, 0) << "open " << reply << ": " << std::strerror(errno);
  Replies replies(reply_fd);
  const int script_fd = open_within(script, O_WRONLY, 10);
  ASSERT_GE(script_fd, 0) << "open " << script << ": " << std::strerror(errno);

  send(script_fd, "wait 100\nsync\n");
  EXPECT_EQ(replies.next(), "sync 100.000");
  const std::string snap = path("now.ppm");
  send(script_fd, "snap " + snap + "\n");
  EXPECT_EQ(replies.next(), "snap " + snap);
  // The file is complete when its reply comes.
  EXPECT_EQ(contents(snap).size(), std::string("P6\n640 480\n255\n").size() + 640u * 480u * 3u);
  send(script_fd, "sync\nclose\n");
  EXPECT_EQ(replies.next(), "sync 100.000");  // no virtual time passed without a wait
  // The driver has nothing more to say: the program ends on `close` with the script
  // still open.
  std::string last = replies.next(5s);
  EXPECT_EQ(last, "exit 0") << "the program did not end on `close` while the driver kept "
                               "the script FIFO open (is it blocked reading a next line?)";
  ::close(script_fd);
  if (last == "<timeout>") last = replies.next();
  EXPECT_EQ(last, "exit 0");
  EXPECT_EQ(replies.next(), "<eof>");
  const std::optional<int> status = child.wait();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0) << child.errors();
}

}  // namespace
