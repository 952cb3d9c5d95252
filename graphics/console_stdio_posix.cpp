// Standard output and input on the classic screen, with the GNU C library: stdout and
// stdin become streams of our own (fopencookie) whose writes go to the text layer and
// whose reads take a line of the window's keys, echoed; std::cout and std::cin go
// through them too. Only the program's own thread reaches the screen: another thread's
// writes go to the standard output's descriptor as they are. Without the GNU C library
// (the web build) the streams stay as they are.
#include <cstdio>  // before the test of the C library below

#include "console.h"

#if defined(__GLIBC__)

#include <errno.h>
#include <unistd.h>

#include <iostream>
#include <streambuf>
#include <thread>

namespace bgi {

namespace {

struct Capture {
  FILE* screenout = nullptr;  // made at the first capture, kept for the process
  FILE* screenin = nullptr;
  FILE* savedout = nullptr;  // the streams the capture replaced
  FILE* savedin = nullptr;
  std::streambuf* savedcout = nullptr;
  std::streambuf* savedcin = nullptr;
  std::thread::id thread;  // the program's thread, which opened the window
  bool copy = false;       // standard output is no terminal: it gets a copy
  bool active = false;
  char line[256] = {};  // the line of keys read last, and how much of it is taken
  int linelength = 0, lineposition = 0;
};
Capture capture;

bool onprogramthread() { return std::this_thread::get_id() == capture.thread; }

void writeall(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

ssize_t writescreen(void*, const char* data, std::size_t size) {
  const bool screen = capture.active && textonscreen() && onprogramthread();
  if (!screen || capture.copy) writeall(STDOUT_FILENO, data, size);
  if (screen)
    for (std::size_t i = 0; i < size; ++i) textput(static_cast<unsigned char>(data[i]), true);
  return static_cast<ssize_t>(size);
}

ssize_t readscreen(void*, char* into, std::size_t size) {
  if (!capture.active || !textonscreen() || !onprogramthread())
    return ::read(STDIN_FILENO, into, size);
  if (capture.lineposition == capture.linelength) {
    const int n = textreadline(capture.line, static_cast<int>(sizeof capture.line) - 1);
    if (n < 0) return 0;
    capture.line[n] = '\n';
    capture.linelength = n + 1;
    capture.lineposition = 0;
  }
  std::size_t n = 0;
  while (n < size && capture.lineposition < capture.linelength)
    into[n++] = capture.line[capture.lineposition++];
  return static_cast<ssize_t>(n);
}

// std::cout and std::cin as the C library's stdout and stdin are now, unbuffered, as
// the standard streams are while they are synchronised with stdio.
class StdioBuffer final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::putc(c, stdout) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), stdout));
  }
  int sync() override { return std::fflush(stdout) == 0 ? 0 : -1; }
  int_type underflow() override {
    const int c = std::getc(stdin);
    if (c == EOF) return traits_type::eof();
    std::ungetc(c, stdin);
    return c;
  }
  int_type uflow() override {
    const int c = std::getc(stdin);
    return c == EOF ? traits_type::eof() : c;
  }
  int_type pbackfail(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
    return std::ungetc(c, stdin) == EOF ? traits_type::eof() : c;
  }
};
// Made once and never destroyed: the standard streams flush at the program's very end,
// after every static object of the library has gone.
StdioBuffer& coutbuffer() {
  static StdioBuffer* const buffer = new StdioBuffer;
  return *buffer;
}
StdioBuffer& cinbuffer() {
  static StdioBuffer* const buffer = new StdioBuffer;
  return *buffer;
}

}  // namespace

void capturestdio() {
  if (capture.active) return;
  if (capture.screenout == nullptr) {
    capture.screenout = fopencookie(nullptr, "w", {nullptr, writescreen, nullptr, nullptr});
    capture.screenin = fopencookie(nullptr, "r", {readscreen, nullptr, nullptr, nullptr});
    if (capture.screenout == nullptr || capture.screenin == nullptr) return;
    std::setvbuf(capture.screenout, nullptr, _IONBF, 0);
  }
  std::fflush(stdout);
  std::cout.flush();
  capture.thread = std::this_thread::get_id();
  capture.copy = ::isatty(STDOUT_FILENO) != 1;
  capture.savedout = stdout;
  capture.savedin = stdin;
  stdout = capture.screenout;
  stdin = capture.screenin;
  std::clearerr(stdin);
  capture.linelength = capture.lineposition = 0;
  capture.savedcout = std::cout.rdbuf(&coutbuffer());
  capture.savedcin = std::cin.rdbuf(&cinbuffer());
  capture.active = true;
}

void releasestdio() {
  if (!capture.active) return;
  capture.active = false;
  std::fflush(stdout);
  stdout = capture.savedout;
  stdin = capture.savedin;
  std::cout.rdbuf(capture.savedcout);
  std::cin.rdbuf(capture.savedcin);
}

}  // namespace bgi

#else

namespace bgi {

void capturestdio() {}
void releasestdio() {}

}  // namespace bgi

#endif
