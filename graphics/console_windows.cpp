// The console companions of conio.h on Windows: the console's cells, cursor and
// colours through the console API (SetConsoleTextAttribute, SetConsoleCursorPosition,
// FillConsoleOutputCharacter, ScrollConsoleScreenBuffer, acting only when standard
// output is a console), and the keys of kbhit, getch and getche before the first window
// and once the program has closed it: keys from the console (_kbhit, _getch), or bytes
// of standard input when it is a pipe or a file.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "conio.h"
#include "console.h"
#include "graphics.h"

// The C runtime's console keys (MinGW's <conio.h> declares them; that name is ours here).
extern "C" int _kbhit(void);
extern "C" int _getch(void);

namespace bgi {

namespace {

struct Console {
  WORD saved = 0;            // the attributes before the first colour
  bool coloured = false;     // textcolor or textbackground has set a colour
  bool exithandler = false;  // the end of the program puts the colour back
  bool cursorhidden = false;
  CONSOLE_CURSOR_INFO cursor{};  // the cursor before _setcursortype hid it
};
Console console;

HANDLE output() { return GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE input() { return GetStdHandle(STD_INPUT_HANDLE); }

bool isconsole(HANDLE h) {
  DWORD mode;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

void restoreatexit() {
  if (!isconsole(output())) return;
  std::fflush(stdout);
  if (console.coloured) SetConsoleTextAttribute(output(), console.saved);
  if (console.cursorhidden) SetConsoleCursorInfo(output(), &console.cursor);
}

void restoreatexitonce() {
  if (console.exithandler) return;
  console.exithandler = true;
  std::atexit(restoreatexit);
}

// The console's buffer and window, when standard output is a console; its output
// flushed first, so that what the program printed comes before the change.
bool consoleinfo(CONSOLE_SCREEN_BUFFER_INFO& info) {
  HANDLE out = output();
  if (!isconsole(out) || !GetConsoleScreenBufferInfo(out, &info)) return false;
  std::fflush(stdout);
  return true;
}

// A cell of the text screen (from 1, 1 at the top left of the visible window).
COORD cell(const CONSOLE_SCREEN_BUFFER_INFO& info, int x, int y) {
  return COORD{static_cast<SHORT>(info.srWindow.Left + x - 1),
               static_cast<SHORT>(info.srWindow.Top + y - 1)};
}

// The attribute's colour bits (the console's colour numbers are the BGI's: blue 1,
// green 2, ..., white 15), within the console's attribute `mask`.
void setattribute(WORD bits, WORD mask) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!consoleinfo(info)) return;
  if (!console.coloured) console.saved = info.wAttributes;
  console.coloured = true;
  SetConsoleTextAttribute(output(), static_cast<WORD>((info.wAttributes & ~mask) | (bits & mask)));
  restoreatexitonce();
}

}  // namespace

// A key is waiting when one can be read without waiting: a key press on the console,
// or on a pipe or a file a byte (or the end of the input, so that the getch after it
// returns EOF at once instead of a polling loop going on for ever).
int consolekbhit() {
  std::fflush(stdout);
  HANDLE in = input();
  if (isconsole(in)) return _kbhit() != 0 ? 1 : 0;
  if (std::feof(stdin)) return 1;
  if (GetFileType(in) == FILE_TYPE_PIPE) {
    DWORD available = 0;
    if (!PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr)) return 1;  // closed
    return available > 0 ? 1 : 0;
  }
  return 1;  // a file: a read never waits
}

int consolereadkey() { return isconsole(input()) ? _getch() : std::getc(stdin); }

bool terminalout() { return isconsole(output()); }

void terminalsize(int& columns, int& rows) {
  columns = rows = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!isconsole(output()) || !GetConsoleScreenBufferInfo(output(), &info)) return;
  columns = info.srWindow.Right - info.srWindow.Left + 1;
  rows = info.srWindow.Bottom - info.srWindow.Top + 1;
}

void terminalmove(int x, int y) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (consoleinfo(info)) SetConsoleCursorPosition(output(), cell(info, x, y));
}

// The console has no blinking.
void terminalforeground(int attribute) { setattribute(static_cast<WORD>(attribute & 15), 0x000F); }
void terminalbackground(int attribute) {
  setattribute(static_cast<WORD>(attribute & 0x70), 0x00F0);
}

void terminalnormal() {
  if (console.coloured) setattribute(console.saved, 0x00FF);
}

void terminalclearall() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!consoleinfo(info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD written;
  const COORD home{0, 0};
  FillConsoleOutputCharacterA(output(), ' ', cells, home, &written);
  FillConsoleOutputAttribute(output(), info.wAttributes, cells, home, &written);
  SetConsoleCursorPosition(output(), home);
}

void terminalclearrow(int left, int right, int y) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!consoleinfo(info) || right < left) return;
  const DWORD cells = static_cast<DWORD>(right - left + 1);
  DWORD written;
  FillConsoleOutputCharacterA(output(), ' ', cells, cell(info, left, y), &written);
  FillConsoleOutputAttribute(output(), info.wAttributes, cells, cell(info, left, y), &written);
}

void terminalscroll(int top, int bottom, int lines) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!consoleinfo(info) || lines == 0) return;
  const SMALL_RECT rows{info.srWindow.Left, static_cast<SHORT>(info.srWindow.Top + top - 1),
                        info.srWindow.Right, static_cast<SHORT>(info.srWindow.Top + bottom - 1)};
  const COORD to{rows.Left, static_cast<SHORT>(rows.Top - lines)};
  CHAR_INFO fill;
  fill.Char.AsciiChar = ' ';
  fill.Attributes = info.wAttributes;
  ScrollConsoleScreenBufferA(output(), &rows, &rows, to, &fill);
}

void terminalcursor(bool visible) {
  HANDLE out = output();
  CONSOLE_CURSOR_INFO now;
  if (!isconsole(out) || !GetConsoleCursorInfo(out, &now)) return;
  if (!visible && !console.cursorhidden) console.cursor = now;
  console.cursorhidden = !visible;
  now.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(out, &now);
  restoreatexitonce();
}

void terminalput(unsigned char c) { std::putc(c, stdout); }

}  // namespace bgi
