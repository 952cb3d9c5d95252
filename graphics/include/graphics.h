// The BGI drawing interface: one graphics window with a screen-sized backing page,
// 64 numbered colours, fill styles, and the waiting and input operations.
#pragma once

// The header compiles as C (C99 and later) and as C++ (C++11 and later); every
// operation has C linkage, so C and C++ programs link with the same library.
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Graphics drivers and modes.
enum graphics_drivers {
  DETECT = 0,
  CGA = 1,
  MCGA = 2,
  EGA = 3,
  EGA64 = 4,
  EGAMONO = 5,
  IBM8514 = 6,
  HERCMONO = 7,
  ATT400 = 8,
  VGA = 9,
  PC3270 = 10,
};
enum graphics_modes { VGALO = 0, VGAMED = 1, VGAHI = 2 };

// Colours 0 to 15 by name; colour numbers 0 to 63 are all valid (taken AND 63).
enum colors {
  BLACK,
  BLUE,
  GREEN,
  CYAN,
  RED,
  MAGENTA,
  BROWN,
  LIGHTGRAY,
  DARKGRAY,
  LIGHTBLUE,
  LIGHTGREEN,
  LIGHTCYAN,
  LIGHTRED,
  LIGHTMAGENTA,
  YELLOW,
  WHITE,
};

enum fill_styles {
  EMPTY_FILL,
  SOLID_FILL,
  LINE_FILL,
  LTSLASH_FILL,
  SLASH_FILL,
  BKSLASH_FILL,
  LTBKSLASH_FILL,
  HATCH_FILL,
  XHATCH_FILL,
  INTERLEAVE_FILL,
  WIDE_DOT_FILL,
  CLOSE_DOT_FILL,
  USER_FILL,
};

enum line_styles { SOLID_LINE = 0 };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };

enum font_names {
  DEFAULT_FONT,
  TRIPLEX_FONT,
  SMALL_FONT,
  SANS_SERIF_FONT,
  GOTHIC_FONT,
  SCRIPT_FONT,
  SIMPLEX_FONT,
  TRIPLEX_SCR_FONT,
  COMPLEX_FONT,
  EUROPEAN_FONT,
  BOLD_FONT,
};
enum { HORIZ_DIR = 0, VERT_DIR = 1 };
enum { USER_CHAR_SIZE = 0 };
enum { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2 };
enum { BOTTOM_TEXT = 0, TOP_TEXT = 2 };

// The window and its backing page.
// C++ programs may give the window's size (0 by 0: the size the driver and mode
// choose); C programs call it with the classic three arguments.
#ifdef __cplusplus
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver, int width = 0,
               int height = 0);
#else
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver, int width, int height);
#define initgraph(graphdriver, graphmode, pathtodriver) \
  initgraph((graphdriver), (graphmode), (pathtodriver), 0, 0)
#endif
void graphdefaults(void);
void cleardevice(void);

// Colours and fill styles.
void setcolor(int color);
void setfillstyle(int pattern, int color);

// Figures, drawn into the page and the window. Lines and outlines use the drawing
// colour; bar and the inside of fillellipse use the fill style and fill colour.
// Angles are whole degrees counter-clockwise from 3 o'clock.
void line(int x1, int y1, int x2, int y2);           // without its last point
void rectangle(int left, int top, int right, int bottom);
void drawpoly(int numpoints, const int* polypoints);  // numpoints pairs x, y
void bar(int left, int top, int right, int bottom);  // right and bottom edges excluded
void arc(int x, int y, int stangle, int endangle, int radius);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
void fillellipse(int x, int y, int xradius, int yradius);
void putpixel(int x, int y, int color);

// Text. settextstyle chooses the font (0 to 10), the direction (HORIZ_DIR, or VERT_DIR
// reading upward) and the character size (1 to 10; larger is taken as 10); outtextxy
// draws a string in the drawing colour on a colour 0 box, with (x, y) at the top left
// of horizontal text.
void settextstyle(int font, int direction, int charsize);
void outtextxy(int x, int y, const char* text);

// Waiting and input. Once the window has been closed, the next of these calls (or the
// one that is waiting when it closes) ends the program with status 0.
void delay(int ms);
int kbhit(void);
int getch(void);
bool clickhit(void);
bool presshit(void);
int clickx(void);
int clicky(void);
int pointerx(void);

#ifdef __cplusplus
}  // extern "C"
#endif
