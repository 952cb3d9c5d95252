// The text layer of conio.h: the text window, the cursor and the attribute, and the
// operations that write, clear and move cells through them, on the screen of cells in
// use (textscreen): the terminal's, or the classic screen's while it is open. The
// console's own output (putch, cputs, cprintf) and input (cgets, cscanf) go through it
// too.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "conio.h"
#include "console.h"
#include "graphics.h"
#include "input.h"

namespace bgi {

namespace {

TextScreen& terminalscreen() {
  ConsoleState& console = lib.console;
  if (!console.terminalsized) {
    console.terminalsized = true;
    int columns = 0, rows = 0;
    terminalsize(columns, rows);
    if (columns > 0 && rows > 0) {
      console.terminal.columns = console.terminal.right = columns;
      console.terminal.rows = console.terminal.bottom = rows;
    }
  }
  return console.terminal;
}

int width(const TextScreen& s) { return s.right - s.left + 1; }
int height(const TextScreen& s) { return s.bottom - s.top + 1; }
bool wholescreen(const TextScreen& s) {
  return s.left == 1 && s.top == 1 && s.right == s.columns && s.bottom == s.rows;
}

// Columns left..right of rows top..bottom of the screen, cleared in the background.
void clearcells(int left, int top, int right, int bottom) {
  if (textonscreen()) return screenclear(left, top, right, bottom);
  if (!terminalout()) return;
  for (int y = top; y <= bottom; ++y) terminalclearrow(left, right, y);
}

// The cursor's cell on the terminal (the classic screen shows no cursor).
void place(const TextScreen& s) {
  if (!textonscreen() && terminalout()) terminalmove(s.left + s.x - 1, s.top + s.y - 1);
}

// The next row; below the window's last, the window moves up a row.
void down(TextScreen& s) {
  if (++s.y <= height(s)) return;
  s.y = height(s);
  if (textonscreen()) screenscroll(s.left, s.top, s.right, s.bottom, 1);
}

// Rows y..bottom of the window move by `lines` (delline 1, insline -1).
void moverows(int lines) {
  TextScreen& s = textscreen();
  const int top = s.top + s.y - 1;
  if (textonscreen()) return screenscroll(s.left, top, s.right, s.bottom, lines);
  if (!terminalout()) return;
  terminalscroll(top, s.bottom, lines);
  place(s);
}

void echo(unsigned char c) {
  textput(c, true);
  if (!textonscreen()) std::fflush(stdout);
}

}  // namespace

TextScreen& textscreen() { return textonscreen() ? lib.console.screen : terminalscreen(); }

void textput(unsigned char c, bool standardoutput) {
  TextScreen& s = textscreen();
  const bool onscreen = textonscreen();
  if (!onscreen) terminalput(c);
  switch (c) {
    case '\a':
      return;
    case '\r':
      s.x = 1;
      return;
    case '\n':
      // The terminal goes to the row's start itself.
      if (standardoutput || !onscreen) s.x = 1;
      down(s);
      return;
    case '\b':
      if (s.x > 1) --s.x;
      return;
    case '\t':
      if (onscreen) {
        do textput(' ', standardoutput);
        while ((s.x - 1) % 8 != 0 && s.x != 1);
      } else {
        s.x = ((s.x - 1) / 8 + 1) * 8 + 1;
      }
      return;
    default:
      break;
  }
  if (onscreen) screenput(s.left + s.x - 1, s.top + s.y - 1, c);
  if (++s.x > width(s)) {
    s.x = 1;
    down(s);
  }
}

int textreadline(char* into, int size) {
  int n = 0;
  for (;;) {
    const int c = getch();
    if (c == EOF) {
      if (n == 0) return -1;
      break;
    }
    // A key without a character comes in the window as 0 and its scan code; a typed
    // NUL as a 0 alone. Both are left out.
    if (c == 0 && !onconsole()) {
      if (keybufferpairgoeson()) getch();
      continue;
    }
    if (c == '\r' || c == '\n') {
      echo('\n');
      break;
    }
    if (c == '\b' || c == 127) {
      if (n > 0) {
        --n;
        echo('\b');
        echo(' ');
        echo('\b');
      }
      continue;
    }
    // Ctrl+Z at a line's start is the end of the input typed in the window.
    if (c == 26 && n == 0 && !onconsole()) return -1;
    if (n < size - 1) {
      into[n++] = static_cast<char>(c);
      echo(static_cast<unsigned char>(c));
    }
  }
  into[n] = '\0';
  return n;
}

}  // namespace bgi

using namespace bgi;

void clrscr() {
  TextScreen& s = textscreen();
  if (!textonscreen() && wholescreen(s) && terminalout()) {
    terminalclearall();
  } else {
    clearcells(s.left, s.top, s.right, s.bottom);
  }
  s.x = s.y = 1;
  if (!textonscreen() && terminalout()) {
    if (wholescreen(s))
      terminalmove(1, 1);
    else
      place(s);
  }
}

// On the terminal, whose size a program cannot always know, a position past the right
// or the bottom of the whole screen is the terminal's to clamp; inside a text window,
// and on the classic screen, a position outside the window is ignored.
void gotoxy(int x, int y) {
  TextScreen& s = textscreen();
  if (x < 1 || y < 1) return;
  const bool bounded = textonscreen() || !wholescreen(s);
  if (bounded && (x > width(s) || y > height(s))) return;
  s.x = x;
  s.y = y;
  place(s);
}

int wherex() { return textscreen().x; }
int wherey() { return textscreen().y; }

void textcolor(int color) {
  lib.console.attribute = (lib.console.attribute & 0x70) | (color & 0x8F);
  if (!textonscreen()) terminalforeground(lib.console.attribute);
}

void textbackground(int color) {
  lib.console.attribute = (lib.console.attribute & 0x8F) | ((color & 7) << 4);
  if (!textonscreen()) terminalbackground(lib.console.attribute);
}

void textattr(int attribute) {
  lib.console.attribute = attribute & 0xFF;
  if (textonscreen()) return;
  terminalforeground(lib.console.attribute);
  terminalbackground(lib.console.attribute);
}

void highvideo() { textcolor((lib.console.attribute & 0x8F) | 0x08); }
void lowvideo() { textcolor(lib.console.attribute & 0x87); }

void normvideo() {
  lib.console.attribute = normalattribute;
  if (!textonscreen()) terminalnormal();
}

void clreol() {
  TextScreen& s = textscreen();
  clearcells(s.left + s.x - 1, s.top + s.y - 1, s.right, s.top + s.y - 1);
  place(s);
}

void delline() { moverows(1); }
void insline() { moverows(-1); }

// A window outside the screen, or with its corners the wrong way round, is ignored.
void window(int left, int top, int right, int bottom) {
  TextScreen& s = textscreen();
  if (left < 1 || top < 1 || right > s.columns || bottom > s.rows || left > right || top > bottom)
    return;
  s.left = left;
  s.top = top;
  s.right = right;
  s.bottom = bottom;
  s.x = s.y = 1;
  place(s);
}

void _setcursortype(int type) {
  if (!textonscreen()) terminalcursor(type != _NOCURSOR);
}

int putch(int c) {
  textput(static_cast<unsigned char>(c), false);
  return c & 0xFF;
}

int cputs(const char* text) {
  if (text == nullptr) return EOF;
  int last = 0;
  for (const char* p = text; *p != '\0'; ++p) last = putch(static_cast<unsigned char>(*p));
  return last;
}

// Formats into a buffer on the stack; only a longer text takes memory of its own.
int cprintf(const char* format, ...) {
  if (format == nullptr) return EOF;
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) return EOF;
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    cputs(buffer);
    return length;
  }
  std::string longer(static_cast<std::size_t>(length) + 1, '\0');
  va_start(arguments, format);
  std::vsnprintf(longer.data(), longer.size(), format, arguments);
  va_end(arguments);
  cputs(longer.c_str());
  return length;
}

char* cgets(char* str) {
  if (str == nullptr) return nullptr;
  const int most = static_cast<unsigned char>(str[0]);
  const int n = textreadline(str + 2, most + 1);
  str[1] = static_cast<char>(n < 0 ? 0 : n);
  if (n < 0) str[2] = '\0';
  return str + 2;
}

// A line read as cgets reads it, then scanned.
int cscanf(const char* format, ...) {
  if (format == nullptr) return EOF;
  char line[256];
  if (textreadline(line, sizeof line) < 0) return EOF;
  va_list arguments;
  va_start(arguments, format);
  const int scanned = std::vsscanf(line, format, arguments);
  va_end(arguments);
  return scanned;
}
