// Real binaries run headless from scripts: how they end (closed, on their own key, a
// used-up script, a malformed line), the snapshot files and replies they write, and a
// driver that talks to a running program through FIFOs. Every run is bounded: a child
// that outlives its limit is killed and the test fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fifo_program.h"
#include "child_process.h"  // support::Child

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

const std::string slider = BGI_BUILD_DIR "/games/slider/slider";
const std::string waiter = BGI_BUILD_DIR "/tests/programs/waiter";
const std::string console = BGI_BUILD_DIR "/tests/programs/console";

// Generous: a headless run takes milliseconds of real time, more under sanitizers.
constexpr auto run_limit = 30s;

// A program started with settings of its own (every other BGI_ setting removed), its
// standard input empty and its standard error collected. Killed and reaped at the end
// of the scope if still running.
class Child : public support::Child {
 public:
  // With `out_fd` not -1, its standard output is that descriptor.
  Child(const Strings& argv, const std::vector<std::pair<std::string, std::string>>& settings,
        int out_fd = -1)
      : support::Child(argv, own_settings(settings, out_fd)) {}

  // Waits for the end, at most `limit`: the exit status (-signal when a signal ended
  // it), or nothing when the limit passed.
  std::optional<int> wait(std::chrono::milliseconds limit = run_limit) { return wait_for(limit); }

 private:
  static Launch own_settings(const std::vector<std::pair<std::string, std::string>>& settings,
                             int out_fd) {
    Launch launch;
    launch.env = settings;
    launch.out_fd = out_fd;
    launch.drop_prefix = "BGI_";
    launch.capture_errors = true;
    launch.no_input = true;
    return launch;
  }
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

// --- the choice of backend ---------------------------------------------------------

// A backend that this build lacks is a bad setting: one line naming the backends it
// has, status 2, no other backend tried.
TEST_F(EndToEnd, ABackendThatTheBuildLacksIsABadSetting) {
  const std::string has = BGI_HAVE_SDL ? "sdl, headless" : "headless";
  Strings names{"wayland", "SDL", "headless2"};
  if (!BGI_HAVE_SDL) names.emplace_back("sdl");
  for (const std::string& name : names) {
    Child child({waiter, "getch"}, {{"BGI_BACKEND", name}});
    const std::optional<int> status = child.wait();
    ASSERT_TRUE(status.has_value()) << name;
    EXPECT_EQ(*status, 2) << name << ": " << child.errors();
    EXPECT_EQ(child.errors(),
              "BGI_BACKEND=" + name + ": no such backend in this build (it has: " + has + ")\n");
  }
}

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

// --- replies on the standard output -------------------------------------------------

// BGI_REPLY naming the standard output, however it is named, writes to it as it
// stands: nothing that was in its file before is lost, and the lines come in order
// with what the program prints. Here the output goes to a file that already holds a
// line, as in a shell's `{ echo earlier; program; } > out.txt`.
TEST_F(EndToEnd, RepliesOnTheStandardOutputComeInOrderWithWhatTheProgramPrints) {
  const std::string out = path("out.txt"), shot = path("shot.ppm");
  for (const std::string& reply :
       {std::string("-"), std::string("/dev/stdout"), std::string("/proc/self/fd/1"), out}) {
    SCOPED_TRACE("BGI_REPLY=" + reply);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "earlier\n", 8), 8);
    // The program prints (into its stdio buffer), opens its window, and in its delay
    // the script snaps; then it prints again and ends.
    Child child(
        {console, "print", "before\n", "window", "20", "10", "delay", "5", "print", "after\n"},
        {{"BGI_BACKEND", "headless"},
         {"BGI_SCRIPT", write_script("wait 1\nsnap " + shot + "\nwait 100\n")},
         {"BGI_REPLY", reply}},
        fd);
    ::close(fd);
    const std::optional<int> status = child.wait();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << child.errors();
    EXPECT_EQ(contents(out), "earlier\nbefore\nsnap " + shot + "\nafter\nexit 0\n");
  }
}

// --- a driver on FIFOs ---------------------------------------------------------------

TEST_F(EndToEnd, ADriverOnFifosSeesRepliesAsItGoesAndTheExitStatus) {
  // The driver opens the reply channel first and the script second, each open
  // blocking until the program opens its end: a program that opened them in another
  // order would fail here.
  support::FifoProgram program(slider, dir_);

  ASSERT_TRUE(program.send("wait 100\nsync\n"));
  EXPECT_EQ(program.reply(10s), "sync 100.000");
  const std::string snap = path("now.ppm");
  ASSERT_TRUE(program.send("snap " + snap + "\n"));
  EXPECT_EQ(program.reply(10s), "snap " + snap);
  // The file is complete when its reply comes.
  EXPECT_EQ(contents(snap).size(), std::string("P6\n640 480\n255\n").size() + 640u * 480u * 3u);
  ASSERT_TRUE(program.send("sync\nclose\n"));
  EXPECT_EQ(program.reply(10s), "sync 100.000");  // no virtual time passed without a wait
  // The driver has nothing more to say: the program ends on `close` with the script
  // still open.
  std::string last = program.reply(5s);
  EXPECT_EQ(last, "exit 0") << "the program did not end on `close` while the driver kept "
                               "the script FIFO open (is it blocked reading a next line?)";
  program.close_script();
  if (last == "<timeout>") last = program.reply(10s);
  EXPECT_EQ(last, "exit 0");
  EXPECT_EQ(program.reply(10s), "<eof>");
  const std::optional<int> status = program.wait_for(run_limit);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

// A driver that stops listening (closes its end of the reply FIFO) leaves the program
// running: the replies from then on are dropped, the snapshots are still taken, and the
// program ends on its own with its own status.
TEST_F(EndToEnd, ADriverThatStopsListeningLeavesTheProgramRunningToItsOwnEnd) {
  support::FifoProgram program({waiter, "getch"}, dir_);
  ASSERT_TRUE(program.send("wait 10\nsync\n"));
  EXPECT_EQ(program.reply(10s), "sync 10.000");
  program.close_replies();
  const std::string snap = path("unheard.ppm");
  ASSERT_TRUE(program.send("sync\nsnap " + snap + "\nwait 10\nkey a\nwait 10\n"));
  const std::optional<int> status = program.wait_for(run_limit);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 7) << "the waiter's own status after its key";
  EXPECT_EQ(contents(snap).size(), std::string("P6\n640 480\n255\n").size() + 640u * 480u * 3u);
}

// A driver that closes the script while the program waits for input has used it up:
// the program ends with status 3 and replies it.
TEST_F(EndToEnd, ADriverThatClosesTheScriptEarlyHasUsedItUp) {
  support::FifoProgram program({waiter, "getch"}, dir_);
  ASSERT_TRUE(program.send("wait 10\nsync\n"));
  EXPECT_EQ(program.reply(10s), "sync 10.000");
  program.close_script();
  EXPECT_EQ(program.reply(10s), "exit 3");
  EXPECT_EQ(program.reply(10s), "<eof>");
  const std::optional<int> status = program.wait_for(run_limit);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 3);
}

// --- the longest script line -------------------------------------------------------

// A line of 1 MiB is taken and one a byte longer ends the program with status 2, from
// a file and from a FIFO alike (whose bytes come in whatever pieces the pipe gives).
TEST_F(EndToEnd, TheLongestLineIsTheSameForAFileAndAFifo) {
  constexpr std::size_t limit = std::size_t{1} << 20;
  for (const auto& [length, status] : {std::pair{limit, 0}, std::pair{limit + 1, 2}}) {
    const std::string script = "wait 10\n#" + std::string(length - 1, 'w') + "\nclose\n";
    SCOPED_TRACE(testing::Message() << "a line of " << length << " bytes");
    Child child({waiter, "getch"}, {{"BGI_BACKEND", "headless"},
                                    {"BGI_SCRIPT", write_script(script)},
                                    {"BGI_REPLY", path("reply.txt")}});
    const std::optional<int> from_file = child.wait();
    ASSERT_TRUE(from_file.has_value());
    EXPECT_EQ(*from_file, status) << "from a file: " << child.errors();
    if (status != 0) {
      EXPECT_NE(child.errors().find("BGI_SCRIPT line 2: line longer than 1 MiB"), std::string::npos)
          << child.errors();
    }

    const std::string fifo_dir = path("fifo" + std::to_string(length));
    std::filesystem::create_directory(fifo_dir);
    support::FifoProgram program({waiter, "getch"}, fifo_dir);
    program.send(script);  // may stop early when the program ends on the long line
    program.close_script();
    const std::optional<int> from_fifo = program.wait_for(run_limit);
    ASSERT_TRUE(from_fifo.has_value());
    EXPECT_EQ(*from_fifo, status) << "from a FIFO";
  }
}

}  // namespace
