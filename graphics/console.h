// The console's steps: once the program has closed its window (closedbyprogram),
// delay, kbhit, getch and getche act on the terminal (console.cpp); the terminal's own
// side, a key waiting and one key read (a byte, EOF at the end of the input), is the
// operating system's (console_posix.cpp, console_windows.cpp).
#pragma once

namespace bgi {

void consoledelay(int ms);
int consolegetch(bool echo);
int consolekbhit();
int consolereadkey();

}  // namespace bgi
