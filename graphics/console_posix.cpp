// The console companions of conio.h on a POSIX terminal: the terminal's cells, cursor
// and colours (ANSI sequences, written only when standard output is a terminal), and
// the keys of kbhit, getch and getche before the first window and once the program has
// closed it: bytes of standard input, read from a terminal in raw mode.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "conio.h"
#include "console.h"
#include "graphics.h"

namespace bgi {

namespace {

struct Terminal {
  termios saved{};                    // the settings that raw mode replaced
  volatile sig_atomic_t raw = false;  // standard input is in raw mode now
  bool exithandler = false;           // the end of the program puts the terminal back
  bool signalhandlers = false;        // so do the signals that end it
  bool coloured = false;              // textcolor has written a colour
  bool backgrounded = false;          // textbackground has written a background
  bool cursorhidden = false;          // _setcursortype has hidden the cursor
};
Terminal terminal;

bool isterminal(int fd) { return ::isatty(fd) == 1; }

void leaveraw() {
  if (!terminal.raw) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &terminal.saved);
  terminal.raw = false;
}

// What the terminal itself is sent, past standard output's stream (which the classic
// screen may hold).
void toterminal(const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    const ssize_t n = ::write(STDOUT_FILENO, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// At the program's end the terminal gets back its settings, its default colours and
// its cursor: on the terminal itself, since a classic screen still open at the end
// holds standard output's stream, and its window and fonts are gone by then.
void restoreatexit() {
  leaveraw();
  if (!isterminal(STDOUT_FILENO)) return;
  std::fflush(stdout);
  if (terminal.coloured) toterminal("\x1b[39;25m");
  if (terminal.backgrounded) toterminal("\x1b[49m");
  if (terminal.cursorhidden) toterminal("\x1b[?25h");
}

void restoreatexitonce() {
  if (terminal.exithandler) return;
  terminal.exithandler = true;
  std::atexit(restoreatexit);
}

// The signals that end a program without its exit handlers (a kill, the terminal
// hanging up, Ctrl+\ from another terminal): the terminal gets its settings back, then
// the signal ends the program as it would have (the same status to the shell).
constexpr int endingsignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};

void restoreonsignal(int signal) {
  if (terminal.raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &terminal.saved);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

// Only where the program left the signal as it was: a handler of its own stays.
void restoreonsignalsonce() {
  if (terminal.signalhandlers) return;
  terminal.signalhandlers = true;
  for (const int signal : endingsignals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction restore {};
    restore.sa_handler = restoreonsignal;
    sigemptyset(&restore.sa_mask);
    restore.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &restore, nullptr);
  }
}

// Raw mode: each byte as soon as it is typed (no line editing), no echo, and the
// control keys as their bytes (Ctrl+C 3, Ctrl+Z 26, Ctrl+S 19, Enter 13) rather than
// signals, flow control or translations, as the window gives them.
void enterraw() {
  if (terminal.raw || !isterminal(STDIN_FILENO)) return;
  termios t;
  if (::tcgetattr(STDIN_FILENO, &t) != 0) return;
  terminal.saved = t;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  restoreonsignalsonce();
  terminal.raw = true;  // before the change, so that a signal meanwhile puts it back
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &t) != 0) {
    terminal.raw = false;
    return;
  }
  restoreatexitonce();
}

// Bytes that the C library has read from standard input already and keeps for the
// next read (a program's own reads share them with getch).
bool buffered() {
#if defined(__GLIBC__)
  return stdin->_IO_read_ptr < stdin->_IO_read_end;
#else
  return false;
#endif
}

// The ANSI colour of each of the 16 colours (their order differs from the BGI's).
constexpr int ansicolour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// A key is waiting when a byte can be read without waiting, and also at the end of the
// input, so that the getch after it returns EOF at once instead of a polling loop
// going on for ever. While no key is waiting the terminal stays in raw mode, so that
// keys typed between two polls are not echoed.
int consolekbhit() {
  std::fflush(stdout);
  const bool tty = isterminal(STDIN_FILENO);
  if (buffered() || (!tty && std::feof(stdin))) {
    leaveraw();
    return 1;
  }
  enterraw();
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return 0;
  leaveraw();
  return 1;
}

int consolereadkey() {
  if (isterminal(STDIN_FILENO)) {
    std::clearerr(stdin);  // an end of file typed to an earlier line read is over
    enterraw();
  }
  int c;
  for (;;) {
    errno = 0;
    c = std::getc(stdin);
    if (c != EOF || !std::ferror(stdin) || errno != EINTR) break;
    std::clearerr(stdin);
  }
  leaveraw();
  return c;
}

bool terminalout() { return isterminal(STDOUT_FILENO); }

void terminalsize(int& columns, int& rows) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
  columns = size.ws_col;
  rows = size.ws_row;
}

void terminalmove(int x, int y) {
  if (!terminalout()) return;
  if (x == 1 && y == 1)
    std::fputs("\x1b[H", stdout);
  else
    std::printf("\x1b[%d;%dH", y, x);
}

void terminalforeground(int attribute) {
  if (!terminalout()) return;
  const int c = attribute & 15;
  std::printf("\x1b[%d;%dm", (attribute & 128) != 0 ? 5 : 25,
              (c < 8 ? 30 : 90) + ansicolour[c & 7]);
  terminal.coloured = true;
  restoreatexitonce();
}

void terminalbackground(int attribute) {
  if (!terminalout()) return;
  std::printf("\x1b[%dm", 40 + ansicolour[(attribute >> 4) & 7]);
  terminal.backgrounded = true;
  restoreatexitonce();
}

void terminalnormal() {
  if (terminalout()) std::fputs("\x1b[39;49;25m", stdout);
}

void terminalclearall() {
  if (terminalout()) std::fputs("\x1b[2J", stdout);
}

// Erase Characters clears cells in the background without moving what follows.
void terminalclearrow(int left, int right, int y) {
  if (!terminalout() || right < left) return;
  std::printf("\x1b[%d;%dH\x1b[%dX", y, left, right - left + 1);
}

// A scrolling region of those rows, lines deleted or inserted at its top, and the whole
// terminal its region again.
void terminalscroll(int top, int bottom, int lines) {
  if (!terminalout() || lines == 0) return;
  std::printf("\x1b[%d;%dr\x1b[%d;1H\x1b[%d%c\x1b[r", top, bottom, top, lines > 0 ? lines : -lines,
              lines > 0 ? 'M' : 'L');
}

void terminalcursor(bool visible) {
  if (!terminalout()) return;
  std::fputs(visible ? "\x1b[?25h" : "\x1b[?25l", stdout);
  terminal.cursorhidden = !visible;
  restoreatexitonce();
}

void terminalput(unsigned char c) { std::putc(c, stdout); }

}  // namespace bgi
