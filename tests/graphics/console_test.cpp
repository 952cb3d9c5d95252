// The console companions of conio.h and dos.h: the program `console` run with its
// standard input and output on a pseudo-terminal (ANSI sequences, keys read in raw
// mode, the terminal's settings put back) and on pipes (no sequences, bytes read,
// the end of the input); and getche in the window, on the headless backend.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>  // login_tty

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "conio.h"
#include "graphics.h"
#include "headless_script.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string console = BGI_BUILD_DIR "/tests/programs/console";

// Generous: every run takes milliseconds, more under sanitizers.
constexpr auto run_limit = 30s;

struct Outcome {
  int status = -1;             // the exit status (-1: it did not end by itself in time)
  std::string out;             // everything it wrote to standard output
  std::string err;             // and to standard error (pipes only)
  std::string shown;           // what the terminal showed before the input was typed
  bool terminal_same = false;  // the terminal's settings at the end are those at the start
};

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Reads what is there now from fd into `into`; false at its end.
bool take(int fd, std::string& into, int wait_ms) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, wait_ms) <= 0) return true;
  char chunk[4096];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n <= 0) return false;
  into.append(chunk, static_cast<std::size_t>(n));
  return true;
}

std::vector<char*> argv_of(std::vector<std::string>& steps) {
  std::vector<char*> argv{const_cast<char*>(console.c_str())};
  for (std::string& s : steps) argv.push_back(s.data());
  argv.push_back(nullptr);
  return argv;
}

// The child's settings: the headless backend and none of the caller's other BGI_ ones.
// `console` (empty: unset) is BGI_CONSOLE.
void child_settings(const std::string& console_setting = "") {
  for (const char* name : {"BGI_SCRIPT", "BGI_REPLY", "BGI_SCREEN", "BGI_KEYS", "BGI_CONSOLE"})
    ::unsetenv(name);
  ::setenv("BGI_BACKEND", "headless", 1);
  if (!console_setting.empty()) ::setenv("BGI_CONSOLE", console_setting.c_str(), 1);
}

// Waits for the child to end (reading `fd` meanwhile) until the deadline; kills it then.
int reap(pid_t pid, int fd, std::string& out, Clock::time_point deadline) {
  int status = 0;
  for (;;) {
    if (fd >= 0 && !take(fd, out, 5)) fd = -1;
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    if (fd < 0) std::this_thread::sleep_for(1ms);
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
  }
  while (fd >= 0 && take(fd, out, 0)) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program with these steps, its standard input, output and error on a new
// pseudo-terminal. `input` is typed once the program reads the terminal in raw mode;
// or, with a `signal`, the program is sent that signal then.
Outcome on_terminal(std::vector<std::string> steps, const std::string& input, int signal = 0) {
  Outcome run;
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return run;
  termios before{};
  ::tcgetattr(slave, &before);
  std::vector<char*> argv = argv_of(steps);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    if (::login_tty(slave) != 0) ::_exit(126);
    const rlimit no_core{0, 0};  // SIGQUIT would leave a core file
    ::setrlimit(RLIMIT_CORE, &no_core);
    child_settings();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const auto deadline = Clock::now() + run_limit;
  if (!input.empty() || signal != 0) {
    // The keys are typed when the terminal no longer takes lines: keys typed before
    // would be echoed by the terminal itself.
    termios now{};
    while (::tcgetattr(slave, &now) == 0 && (now.c_lflag & ICANON) != 0 && Clock::now() < deadline)
      take(master, run.shown, 1);
    take(master, run.shown, 0);
    run.out = run.shown;
    if (signal != 0) {
      ::kill(pid, signal);
    } else if (::write(master, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
      return run;
    }
  }
  run.status = reap(pid, master, run.out, deadline);
  termios after{};
  run.terminal_same = ::tcgetattr(slave, &after) == 0 && same_settings(before, after);
  ::close(master);
  ::close(slave);
  return run;
}

// The program with these steps, its standard input a pipe holding `input` (then its
// end), its standard output and error pipes, with BGI_CONSOLE set to `console_setting`.
Outcome on_pipes(std::vector<std::string> steps, const std::string& input,
                 const std::string& console_setting = "") {
  Outcome run;
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return run;
  // The input is in the pipe before the child starts, so that a kbhit at its start
  // sees it (the inputs are far smaller than a pipe holds).
  if (::write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return run;
  ::close(in[1]);
  std::vector<char*> argv = argv_of(steps);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], out[0], out[1], err[0], err[1]}) ::close(fd);
    child_settings(console_setting);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  run.status = reap(pid, out[0], run.out, Clock::now() + run_limit);
  while (take(err[0], run.err, 0)) {
    pollfd p{err[0], POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
  }
  ::close(out[0]);
  ::close(err[0]);
  return run;
}

struct ConsoleCase {
  const char* name;
  std::vector<std::string> steps;
  std::string input;
  std::string out;
};

void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

std::string case_name(const ::testing::TestParamInfo<ConsoleCase>& info) { return info.param.name; }

// --- on a terminal -------------------------------------------------------------------

const ConsoleCase terminal_cases[] = {
    {"ClrscrClearsAndGoesHome", {"clrscr"}, "", "\x1b[2J\x1b[H"},
    {"GotoxyIsColumnThenRow", {"gotoxy", "5", "3"}, "", "\x1b[3;5H"},
    {"GotoxyBeforeTheFirstRowOrColumnIsIgnored",
     {"gotoxy", "0", "3", "gotoxy", "4", "0", "gotoxy", "-1", "-1"},
     "",
     ""},
    // Each colour in the terminal's order; the program's end puts the default back.
    {"TextcolorDarkColours",
     {"textcolor", "0", "textcolor", "1", "textcolor", "2", "textcolor", "3", "textcolor", "4",
      "textcolor", "5", "textcolor", "6", "textcolor", "7"},
     "",
     "\x1b[25;30m\x1b[25;34m\x1b[25;32m\x1b[25;36m\x1b[25;31m\x1b[25;35m\x1b[25;33m\x1b[25;37m"
     "\x1b[39;25m"},
    {"TextcolorLightColours",
     {"textcolor", "8", "textcolor", "9", "textcolor", "10", "textcolor", "11", "textcolor", "12",
      "textcolor", "13", "textcolor", "14", "textcolor", "15"},
     "",
     "\x1b[25;90m\x1b[25;94m\x1b[25;92m\x1b[25;96m\x1b[25;91m\x1b[25;95m\x1b[25;93m\x1b[25;97m"
     "\x1b[39;25m"},
    {"TextcolorTakesTheLowFourBitsAndBlinkWith128",
     {"textcolor", "22", "textcolor", "142", "textcolor", "2"},
     "",
     "\x1b[25;33m\x1b[5;93m\x1b[25;32m\x1b[39;25m"},
    // The background in the terminal's order; the program's end puts the default back.
    {"TextbackgroundThenNormvideo",
     {"textbackground", "1", "textbackground", "14", "normvideo"},  // 14 is taken as 6
     "",
     "\x1b[44m\x1b[43m\x1b[39;49;25m\x1b[49m"},
    {"TextattrWritesTheColourAndTheBackground",
     {"textattr", "158"},
     "",
     "\x1b[5;93m\x1b[44m\x1b[39;25m\x1b[49m"},
    {"HighvideoAndLowvideoTurnTheBrightBit",
     {"textcolor", "1", "highvideo", "lowvideo"},
     "",
     "\x1b[25;34m\x1b[25;94m\x1b[25;34m\x1b[39;25m"},
    // A terminal of unknown size counts as 80 by 25.
    {"ClreolClearsToTheRowsEnd",
     {"gotoxy", "5", "3", "clreol"},
     "",
     "\x1b[3;5H\x1b[3;5H\x1b[76X\x1b[3;5H"},
    {"ClrscrInATextWindowClearsItsCells",
     {"textwindow", "3", "2", "5", "3", "clrscr"},
     "",
     "\x1b[2;3H\x1b[2;3H\x1b[3X\x1b[3;3H\x1b[3X\x1b[2;3H"},
    {"InslineAndDellineMoveTheRowsBelow",
     {"gotoxy", "1", "4", "insline", "delline"},
     "",
     "\x1b[4;1H\x1b[4;25r\x1b[4;1H\x1b[1L\x1b[r\x1b[4;1H\x1b[4;25r\x1b[4;1H\x1b[1M\x1b[r\x1b[4;1H"},
    {"TheCursorHidesAndComesBackAtTheEnd", {"cursor", "0"}, "", "\x1b[?25l\x1b[?25h"},
    {"CgetsEchoesAndTakesBackspace",
     {"cgets", "9"},
     "ab\x7f"
     "c\r",
     "ab\b \bc\r\n[ac:2]"},
    // On the classic screen standard output is the screen's alone: the terminal sees
    // what comes after closegraph.
    {"TheClassicScreenTakesStandardOutput",
     {"classic", "print", "on the screen", "closegraph", "print", "back"},
     "",
     "[1]back"},
    // A program that ends with the classic screen open gives the terminal its colour
    // back on the terminal itself, not on the screen's stream (whose window and fonts
    // are gone by then).
    {"TheTerminalGetsItsColourBackWhenTheClassicScreenIsOpenAtTheEnd",
     {"textcolor", "4", "classic"},
     "",
     "\x1b[25;31m[1]\x1b[39;25m"},
    {"GetchReadsAKeyWithoutEcho", {"closed", "getch"}, "a", "[97]"},
    {"BeforeAnyWindowGetchReadsAKey", {"getch"}, "a", "[97]"},
    {"GetcheEchoesTheKey", {"closed", "getche"}, "b", "b[98]"},
    {"EnterCtrlCAndCtrlZComeAsTheirBytes",
     {"closed", "getch", "getch", "getch", "print", "."},
     "\r\x03\x1a",
     "[13][3][26]."},
    {"KbhitWithoutAKey", {"closed", "kbhit", "kbhit"}, "", "[0][0]"},
    // The second key has long arrived when kbhit looks.
    {"KbhitSeesAWaitingKey",
     {"closed", "getch", "delay", "100", "kbhit", "getch", "kbhit"},
     "ab",
     "[97][1][98][0]"},
    {"DelaySleepsOnceTheWindowIsClosed", {"closed", "delay", "20", "print", "done"}, "", "done"},
};

class ConsoleOnATerminal : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleOnATerminal, WritesAndReadsAsTheConsoleDoes) {
  const ConsoleCase& c = GetParam();
  const Outcome run = on_terminal(c.steps, c.input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, c.out);
  EXPECT_TRUE(run.terminal_same) << "the terminal's settings were not put back";
}

INSTANTIATE_TEST_SUITE_P(Console, ConsoleOnATerminal, ::testing::ValuesIn(terminal_cases),
                         case_name);

TEST(ConsoleOnATerminalAlone, APromptShowsBeforeGetchWaits) {
  const Outcome run = on_terminal({"closed", "print", "Key?", "getch"}, "k");
  EXPECT_EQ(run.shown, "Key?");
  EXPECT_EQ(run.out, "Key?[107]");
  EXPECT_EQ(run.status, 0);
}

// A program ended by a signal while it waits in getch, the terminal in raw mode: the
// terminal gets its settings back (echo, lines, signals) all the same.
TEST(ConsoleOnATerminalAlone, ASignalThatEndsTheProgramPutsTheTerminalBack) {
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    const Outcome run = on_terminal({"closed", "getch"}, "", signal);
    EXPECT_TRUE(run.terminal_same);
    EXPECT_EQ(run.status, -1) << "ended by the signal, not by an exit";
  }
}

// --- on pipes ------------------------------------------------------------------------

const ConsoleCase pipe_cases[] = {
    {"NoSequencesWhenOutputIsNoTerminal",
     {"clrscr", "gotoxy", "5", "3", "textcolor", "4", "textcolor", "130", "print", "x"},
     "",
     "x"},
    {"GetchReadsTheBytesThenEndOfFile",
     {"closed", "getch", "getch", "getch", "getch", "print", "."},
     "x\n",
     "[120][10][-1][-1]."},
    {"GetcheEchoesTheByte", {"closed", "getche", "getche"}, "q", "q[113][-1]"},
    {"KbhitSeesTheBytesAndTheEnd",
     {"closed", "kbhit", "getch", "kbhit", "getch"},
     "z",
     "[1][122][1][-1]"},
    {"DelaySleeps", {"closed", "delay", "20", "print", "done"}, "", "done"},
    // Before the first window the waits act on the console as after closegraph.
    {"BeforeAnyWindowGetchReadsTheBytes",
     {"getch", "getch", "getch", "print", "."},
     "x",
     "[120][-1][-1]."},
    {"BeforeAnyWindowGetcheEchoes", {"getche"}, "q", "q[113]"},
    {"BeforeAnyWindowKbhitSeesTheBytesAndTheEnd", {"kbhit", "getch", "kbhit"}, "z", "[1][122][1]"},
    {"BeforeAnyWindowDelaySleeps", {"delay", "10", "print", "went on"}, "", "went on"},
    // The console's own output goes to standard output as it is, without sequences.
    {"ConsoleOutputIsTheText",
     {"cputs", "menu", "putch", "!", "cprintf", "42", "textbackground", "1", "textattr", "30",
      "highvideo", "lowvideo", "normvideo", "cursor", "0", "clreol", "delline", "insline"},
     "",
     "menu!<42>"},
    // wherex and wherey count what conio wrote from the last gotoxy.
    {"WhereFollowsGotoxyAndTheText",
     {"gotoxy", "10", "4", "cputs", "abc", "where", "putch", "\r", "where"},
     "",
     "abc[13,4]\r[1,4]"},
    {"TheTextWindowMovesTheOrigin",
     {"textwindow", "11", "6", "40", "12", "where", "gotoxy", "5", "2", "where", "gotoxy", "31",
      "1", "where"},
     "",
     "[1,1][5,2][5,2]"},
    {"CgetsReadsALineWithEcho", {"cgets", "10"}, "hello\nrest", "hello\n[hello:5]"},
    {"CgetsKeepsToItsLength", {"cgets", "3"}, "abcdef\n", "abc\n[abc:3]"},
    {"CscanfScansALine", {"cscanf"}, "17\n", "17\n[1:17]"},
    {"CscanfAtTheEndOfTheInput", {"cscanf"}, "", "[-1:0]"},
    {"BioskeyReadsAndPeeks",
     {"bioskey", "1", "bioskey", "0", "bioskey", "2"},
     "a",
     "[7777][7777][0]"},
    {"RandomTakesItsNumber", {"random", "10", "random", "1", "random", "-3"}, "", "[1][1][1]"},
    // A standard output that is no terminal gets a copy of what the screen shows.
    {"TheClassicScreenCopiesStandardOutputToAPipe",
     {"classic", "print", "shown ", "closegraph", "print", "back"},
     "",
     "[1]shown back"},
    {"SoundAndNosoundAreSilentHeadless",
     {"sound", "440", "nosound", "sound", "0", "nosound", "print", "ok"},
     "",
     "ok"},
};

class ConsoleOnPipes : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleOnPipes, WritesAndReadsAsTheConsoleDoes) {
  const ConsoleCase& c = GetParam();
  const Outcome run = on_pipes(c.steps, c.input);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, "");
}

TEST(ConsoleOnPipesAlone, BgiConsoleTerminalKeepsStandardOutputWhereItIs) {
  const Outcome kept = on_pipes({"classic", "print", "x"}, "", "terminal");
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.out, "[0]x");
  const Outcome screen = on_pipes({"classic", "print", "x"}, "", "screen");
  EXPECT_EQ(screen.out, "[1]x");
  const Outcome bad = on_pipes({"classic", "print", "x"}, "", "paper");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "BGI_CONSOLE=paper: expected screen or terminal\n");
}

// The PC's ports and memory: each call says so once, and the program goes on.
TEST(ConsoleOnPipesAlone, PortsAndMemorySaySoOnceAndGoOn) {
  const Outcome run = on_pipes({"port", "port", "print", "went on"}, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "[0][0]went on");
  EXPECT_EQ(run.err,
            "outportb (the PC's ports) is not provided here: nothing is done\n"
            "poke (the PC's memory) is not provided here: nothing is done\n"
            "inportb (the PC's ports) is not provided here: nothing is done\n"
            "peek (the PC's memory) is not provided here: nothing is done\n");
}

INSTANTIATE_TEST_SUITE_P(Console, ConsoleOnPipes, ::testing::ValuesIn(pipe_cases), case_name);

// --- in the window -------------------------------------------------------------------

TEST(ConsoleInTheWindow, GetcheIsGetchWithoutEcho) {
  support::HeadlessScript script("wait 10\nkey a\nkey b\n", nullptr);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 640, 480);
  ::testing::internal::CaptureStdout();
  const int first = getche();
  const int second = getch();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(first, 'a');
  EXPECT_EQ(second, 'b');
}

}  // namespace
