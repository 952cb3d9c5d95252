// The console's steps: before the first window and once the program has closed its
// window (onconsole), delay, kbhit, getch and getche act on the terminal (console.cpp);
// the terminal's own side, a key waiting and one key read (a byte, EOF at the end of
// the input), is the operating system's (console_posix.cpp, console_windows.cpp).
//
// The text layer of conio.h (console_text.cpp) writes into a screen of cells: the
// terminal's, through the operating system's steps below, or the classic screen's
// while it is open (console_screen.cpp), where standard output and input go too
// (console_stdio_posix.cpp, console_stdio_windows.cpp).
#pragma once

#include "library.h"

namespace bgi {

// No window is there to wait on: none was opened yet (or the last opening failed), or
// the program closed its own (closegraph, restorecrtmode).
inline bool onconsole() {
  return lib.cur->opening.closedbyprogram || lib.cur->window.window == nullptr;
}

// Standard output and conio's text go to the classic screen's text layer: that screen
// is open and is the current window. While another window is current, or once the
// program closed the current one, they go to the terminal (and standard input comes
// from it), as before the first window.
inline bool textonscreen() {
  return lib.console.screenopen && lib.console.screenslot == lib.cur && !onconsole();
}

void consoledelay(int ms);
int consolegetch(bool echo);
int consolekbhit();
int consolereadkey();

// ---- the terminal's cells (console_posix.cpp, console_windows.cpp)

// Standard output is a terminal (or a console): only then do the steps below write.
bool terminalout();
// Its size in cells, 0 by 0 when it cannot tell.
void terminalsize(int& columns, int& rows);
// The cursor to column x, row y of the terminal, from 1.
void terminalmove(int x, int y);
// The colour and blinking of attribute (bits 0 to 3, 7), and its background (4 to 6).
void terminalforeground(int attribute);
void terminalbackground(int attribute);
// The terminal's own colours again (normvideo).
void terminalnormal();
// Clears the whole terminal; clears columns left..right of row y.
void terminalclearall();
void terminalclearrow(int left, int right, int y);
// Rows top..bottom of the terminal, whole rows, move by `lines` (above 0 up, below 0
// down); the rows that come free are cleared.
void terminalscroll(int top, int bottom, int lines);
// _setcursortype's cursor: none, or the terminal's own.
void terminalcursor(bool visible);
// A character as the program wrote it, through standard output.
void terminalput(unsigned char c);

// ---- the classic screen's cells (console_screen.cpp)

// The classic screen's window has opened (or another window, which has none) and has
// gone: the text layer and standard output follow.
void consolewindowopened();
void consolewindowclosed();
// Draws character c in the attribute at column x, row y of the screen, from 1; clears
// a block of cells; moves the rows top..bottom of columns left..right by `lines`
// (above 0 up, below 0 down), clearing the rows that come free.
void screenput(int x, int y, unsigned char c);
void screenclear(int left, int top, int right, int bottom);
void screenscroll(int left, int top, int right, int bottom, int lines);

// ---- the text layer (console_text.cpp)

// The screen of cells conio's operations act on now.
TextScreen& textscreen();
// A character written at the cursor: putch, cputs and cprintf write the classic
// console's way (a line feed goes down a row, a carriage return to the row's start);
// standard output as a C program's text (a line feed goes to the next row's start).
void textput(unsigned char c, bool standardoutput);
// Reads a line of keys into `into` (at most size - 1 characters and a null), echoing
// each at the cursor, Backspace taking one back; Enter ends it (not stored). Returns
// the characters read, or -1 at the end of the input before any.
int textreadline(char* into, int size);

// ---- standard output and input on the classic screen (console_stdio_*.cpp)

// Standard output and input go to the classic screen's text layer (the printf and
// scanf families, puts, gets, getchar, std::cout and std::cin), or back to where they
// were. BGI_CONSOLE=terminal keeps them where they are.
void capturestdio();
void releasestdio();
// BGI_CONSOLE: screen (the default) or terminal.
bool stdioonscreen();

}  // namespace bgi
