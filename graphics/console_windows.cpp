// The console companions of conio.h on Windows: the console's screen, cursor and text
// colour through the console API (SetConsoleTextAttribute, SetConsoleCursorPosition,
// acting only when standard output is a console), and the keys of kbhit, getch and
// getche once the program has closed its window: keys from the console (_kbhit,
// _getch), or bytes of standard input when it is a pipe or a file.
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
  WORD saved = 0;            // the attributes before the first textcolor
  bool coloured = false;     // textcolor has set a colour
  bool exithandler = false;  // the end of the program puts the colour back
};
Console console;

HANDLE output() { return GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE input() { return GetStdHandle(STD_INPUT_HANDLE); }

bool isconsole(HANDLE h) {
  DWORD mode;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

void restoreatexit() {
  if (console.coloured && isconsole(output())) {
    std::fflush(stdout);
    SetConsoleTextAttribute(output(), console.saved);
  }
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

}  // namespace bgi

using namespace bgi;

void clrscr() {
  HANDLE out = output();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!isconsole(out) || !GetConsoleScreenBufferInfo(out, &info)) return;
  std::fflush(stdout);
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD written;
  const COORD home{0, 0};
  FillConsoleOutputCharacterA(out, ' ', cells, home, &written);
  FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &written);
  SetConsoleCursorPosition(out, home);
}

void gotoxy(int x, int y) {
  HANDLE out = output();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (x < 1 || y < 1 || !isconsole(out) || !GetConsoleScreenBufferInfo(out, &info)) return;
  std::fflush(stdout);
  // From the top left of the visible window, as on a terminal.
  const COORD at{static_cast<SHORT>(info.srWindow.Left + x - 1),
                 static_cast<SHORT>(info.srWindow.Top + y - 1)};
  SetConsoleCursorPosition(out, at);
}

void textcolor(int color) {
  HANDLE out = output();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!isconsole(out) || !GetConsoleScreenBufferInfo(out, &info)) return;
  std::fflush(stdout);
  if (!console.coloured) console.saved = info.wAttributes;
  console.coloured = true;
  // The foreground's four bits (the console's colour numbers are the BGI's: blue 1,
  // green 2, ..., white 15); the background stays. The console has no blinking.
  const WORD attributes = static_cast<WORD>((info.wAttributes & 0xFFF0) | (color & 15));
  SetConsoleTextAttribute(out, attributes);
  if (!console.exithandler) {
    console.exithandler = true;
    std::atexit(restoreatexit);
  }
}
