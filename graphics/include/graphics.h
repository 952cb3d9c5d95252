// The BGI drawing interface: one graphics window with a screen-sized backing page,
// 64 numbered colours, fill styles, figures, text, pages and images, and the waiting
// and input operations. The sections follow the reference's pages (docs/): the window,
// drawing, colour, text, pages and images, input.
#pragma once

#include "bgi_api.h"

// The library's version: BGI_VERSION as text, and its parts as numbers.
#define BGI_VERSION "0.2.0"
#define BGI_VERSION_MAJOR 0
#define BGI_VERSION_MINOR 2
#define BGI_VERSION_PATCH 0

// The header compiles as C (C99 and later) and as C++ (C++11 and later); every
// operation has C linkage, so C and C++ programs link with the same library. C sees
// the truth values as _Bool, without <stdbool.h>, so that a program may define its own
// `bool`.
#ifdef __cplusplus
#define BGI_BOOL bool
#else
#define BGI_BOOL _Bool
#endif

// C counts the arguments of the calls that take a varying number: initgraph, initwindow.
#ifndef __cplusplus
#define BGI_NARGS_(a1, a2, a3, a4, a5, a6, a7, n, ...) n
#define BGI_NARGS(...) BGI_NARGS_(__VA_ARGS__, 7, 6, 5, 4, 3, 2, 1, 0)
#define BGI_PASTE_(a, b) a##b
#define BGI_PASTE(a, b) BGI_PASTE_(a, b)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- the window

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

// graphresult codes.
enum graphics_errors {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grNoScanMem = -6,
  grNoFloodMem = -7,
  grFontNotFound = -8,
  grNoFontMem = -9,
  grInvalidMode = -10,
  grError = -11,
  grIOerror = -12,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
  grInvalidDeviceNum = -15,
  grInvalidVersion = -18,
};

// closegraph's argument: every window of the program.
#define ALL_WINDOWS (-1)

// The window and its backing page. initgraph takes three arguments or five. The
// classic three, initgraph(&driver, &mode, path), open the classic screen (initgraph3,
// its own entry point); with five, the window's size follows (0 by 0: the size the
// driver and mode choose) and the window has this library's own rules, as initwindow's
// has (docs/profiles.md). C++ reaches initgraph3 through an overload (below, outside
// the C declarations), C through a macro that counts the arguments.
BGI_API void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver, int width,
                       int height);
BGI_API void initgraph3(int* graphdriver, int* graphmode, const char* pathtodriver);
#ifndef __cplusplus
#define BGI_INITGRAPH_3(d, m, p) initgraph3((d), (m), (p))
#define BGI_INITGRAPH_5(d, m, p, w, h) (initgraph)((d), (m), (p), (w), (h))
#define initgraph(...) BGI_PASTE(BGI_INITGRAPH_, BGI_NARGS(__VA_ARGS__))(__VA_ARGS__)
#endif
BGI_API void graphdefaults(void);
BGI_API void cleardevice(void);

// initwindow opens a window of the given client size and title at (left, top); with
// `dbflag` drawing goes to a page that swapbuffers shows; with `closeflag` false the
// close box does not end the program. Returns the window's number. In C the trailing
// arguments may be left out as in C++.
#ifdef __cplusplus
BGI_API int initwindow(int width, int height, const char* title = "Windows BGI", int left = 0,
                       int top = 0, bool dbflag = false, bool closeflag = true);
BGI_API void closegraph(int window = ALL_WINDOWS);
#else
BGI_API int initwindow(int width, int height, const char* title, int left, int top, _Bool dbflag,
                       _Bool closeflag);
#define BGI_INITWINDOW_2(w, h) (initwindow)((w), (h), "Windows BGI", 0, 0, 0, 1)
#define BGI_INITWINDOW_3(w, h, t) (initwindow)((w), (h), (t), 0, 0, 0, 1)
#define BGI_INITWINDOW_4(w, h, t, l) (initwindow)((w), (h), (t), (l), 0, 0, 1)
#define BGI_INITWINDOW_5(w, h, t, l, tp) (initwindow)((w), (h), (t), (l), (tp), 0, 1)
#define BGI_INITWINDOW_6(w, h, t, l, tp, d) (initwindow)((w), (h), (t), (l), (tp), (d), 1)
#define BGI_INITWINDOW_7(w, h, t, l, tp, d, c) (initwindow)((w), (h), (t), (l), (tp), (d), (c))
#define initwindow(...) BGI_PASTE(BGI_INITWINDOW_, BGI_NARGS(__VA_ARGS__))(__VA_ARGS__)
BGI_API void closegraph(int window);
// closegraph() is closegraph(ALL_WINDOWS).
#define closegraph(...) (closegraph)((__VA_ARGS__ + 0) - !(sizeof(#__VA_ARGS__) - 1))
#endif

BGI_API void restorecrtmode(void);

// Drivers and modes.
BGI_API void detectgraph(int* graphdriver, int* graphmode);
BGI_API int getgraphmode(void);
BGI_API void setgraphmode(int mode);
BGI_API int getmaxmode(void);
BGI_API void getmoderange(int graphdriver, int* lomode, int* himode);
BGI_API char* getmodename(int mode_number);
BGI_API char* getdrivername(void);

// Sizes, colour limits and the aspect ratio.
BGI_API int getmaxx(void);
BGI_API int getmaxy(void);
BGI_API int getmaxcolor(void);
BGI_API int getpalettesize(void);
BGI_API void getaspectratio(int* xasp, int* yasp);
BGI_API void setaspectratio(int xasp, int yasp);

// The graph result of the last failure, and the message of each code.
BGI_API int graphresult(void);
BGI_API char* grapherrormsg(int errorcode);

// ---- drawing

enum line_styles {
  SOLID_LINE = 0,
  DOTTED_LINE = 1,
  CENTER_LINE = 2,
  DASHED_LINE = 3,
  USERBIT_LINE = 4,
};
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum putimage_ops { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };

struct arccoordstype {
  int x, y;
  int xstart, ystart;
  int xend, yend;
};
struct fillsettingstype {
  int pattern;
  int color;
};
struct linesettingstype {
  int linestyle;
  unsigned upattern;
  int thickness;
};
struct viewporttype {
  int left, top, right, bottom;
  int clip;
};

// Figures, drawn into the page and the window. Lines and outlines use the drawing
// colour; bar and the inside of fillellipse use the fill style and fill colour.
// Angles are whole degrees counter-clockwise from 3 o'clock.
BGI_API void line(int x1, int y1, int x2, int y2);  // without its last point
BGI_API void rectangle(int left, int top, int right, int bottom);
BGI_API void drawpoly(int numpoints, const int* polypoints);  // numpoints pairs x, y
BGI_API void bar(int left, int top, int right, int bottom);   // right and bottom edges excluded
BGI_API void arc(int x, int y, int stangle, int endangle, int radius);
BGI_API void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
BGI_API void fillellipse(int x, int y, int xradius, int yradius);
BGI_API void putpixel(int x, int y, int color);

// Lines, the current position, line styles, write modes, the viewport.
BGI_API void moveto(int x, int y);
BGI_API void moverel(int dx, int dy);
BGI_API int getx(void);
BGI_API int gety(void);
BGI_API void lineto(int x, int y);
BGI_API void linerel(int dx, int dy);
BGI_API void circle(int x, int y, int radius);
BGI_API void setlinestyle(int linestyle, unsigned upattern, int thickness);
BGI_API void getlinesettings(struct linesettingstype* lineinfo);
BGI_API void setwritemode(int mode);
BGI_API void setviewport(int left, int top, int right, int bottom, int clip);
BGI_API void getviewsettings(struct viewporttype* viewport);
BGI_API void clearviewport(void);

// Filled figures, flood fill and pixels.
BGI_API void pieslice(int x, int y, int stangle, int endangle, int radius);
BGI_API void sector(int x, int y, int stangle, int endangle, int xradius, int yradius);
BGI_API void fillpoly(int numpoints, const int* polypoints);
BGI_API void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
BGI_API void floodfill(int x, int y, int border);
BGI_API int getpixel(int x, int y);
BGI_API void setfillpattern(const char* upattern, int color);
BGI_API void getfillpattern(char* pattern);
BGI_API void getfillsettings(struct fillsettingstype* fillinfo);
BGI_API void getarccoords(struct arccoordstype* arccoords);

// ---- colour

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

// The largest colour number of the 16 named colours, as classic programs size their
// palette arrays (colours 16 to 63 stay reachable by number).
#define MAXCOLORS 15

struct palettetype {
  unsigned char size;
  signed char colors[MAXCOLORS + 1];
};

// Colours and fill styles.
BGI_API void setcolor(int color);
BGI_API void setfillstyle(int pattern, int color);
BGI_API int getcolor(void);

// A true colour: a value that no colour number in use takes. Only values of exactly
// this form are true colours; every other value is a colour number.
#define COLOR(r, g, b) ((int)(0x04000000 | (((r)&0xFF) << 16) | (((g)&0xFF) << 8) | ((b)&0xFF)))
#define IS_RGB_COLOR(v) (((v) & ~0x00FFFFFF) == 0x04000000)
#define IS_BGI_COLOR(v) (!IS_RGB_COLOR(v))
#define RED_VALUE(v) ((int)(((v) >> 16) & 0xFF))
#define GREEN_VALUE(v) ((int)(((v) >> 8) & 0xFF))
#define BLUE_VALUE(v) ((int)((v)&0xFF))

BGI_API void setbkcolor(int color);
BGI_API int getbkcolor(void);
BGI_API void setpalette(int colornum, int color);
BGI_API void setallpalette(const struct palettetype* palette);
BGI_API void getpalette(struct palettetype* palette);
BGI_API struct palettetype* getdefaultpalette(void);
BGI_API void setrgbpalette(int colornum, int red, int green, int blue);

// ---- text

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
struct textsettingstype {
  int font;
  int direction;
  int charsize;
  int horiz;
  int vert;
};

// Text. settextstyle chooses the font (0 to 10), the direction (HORIZ_DIR, or VERT_DIR
// reading upward) and the character size (1 to 10; larger is taken as 10); outtextxy
// draws a string in the drawing colour on a box of the background colour (colour 0
// until setbkcolor), with (x, y) at the top left of horizontal text (as settextjustify
// places it).
BGI_API void settextstyle(int font, int direction, int charsize);
BGI_API void outtextxy(int x, int y, const char* text);
// settextjustify places the reference point on the box that textwidth and textheight
// measure; outtext draws at the current position and, for horizontal left-justified
// text, moves it past the string; setusercharsize scales USER_CHAR_SIZE.
BGI_API void outtext(const char* text);
BGI_API void settextjustify(int horiz, int vert);
BGI_API void gettextsettings(struct textsettingstype* texttypeinfo);
BGI_API void setusercharsize(int multx, int divx, int multy, int divy);
BGI_API int textwidth(const char* text);
BGI_API int textheight(const char* text);

// ---- pages and images

// Four pages, 0 to 3, each as large as the screen: figures draw into the active page
// and the window shows the visual page (both 0 at first). swapbuffers makes the active
// page visual and the visual page active.
BGI_API void setactivepage(int page);
BGI_API void setvisualpage(int page);
BGI_API int getactivepage(void);
BGI_API int getvisualpage(void);
BGI_API int swapbuffers(void);
// An image buffer holds two 32-bit ints, the width and the height, then the pixels
// (0x00RRGGBB, row by row); imagesize gives its bytes, 0 when they do not fit. The
// rectangles hold both corners; readimagefile scales the file's picture into its
// rectangle, writeimagefile writes PNG for a name ending in .png, else BMP.
BGI_API unsigned imagesize(int left, int top, int right, int bottom);
BGI_API void getimage(int left, int top, int right, int bottom, void* bitmap);
BGI_API void putimage(int left, int top, const void* bitmap, int op);
BGI_API void readimagefile(const char* filename, int left, int top, int right, int bottom);
BGI_API void writeimagefile(const char* filename, int left, int top, int right, int bottom);

// ---- input

// Waiting and input. Once the window has been closed, the next of these calls (or the
// one that is waiting when it closes) ends the program with status 0.
BGI_API void delay(int ms);
BGI_API int kbhit(void);
BGI_API int getch(void);
BGI_API BGI_BOOL clickhit(void);
BGI_API BGI_BOOL presshit(void);
BGI_API int clickx(void);
BGI_API int clicky(void);
BGI_API int pointerx(void);

// The mouse: the kinds of mouse event, with the values of the window system's own
// messages (a program may include that system's header too).
#ifndef WM_MOUSEMOVE
#define WM_MOUSEMOVE 0x0200
#endif
#ifndef WM_LBUTTONDOWN
#define WM_LBUTTONDOWN 0x0201
#endif
#ifndef WM_LBUTTONUP
#define WM_LBUTTONUP 0x0202
#endif
#ifndef WM_LBUTTONDBLCLK
#define WM_LBUTTONDBLCLK 0x0203
#endif
#ifndef WM_RBUTTONDOWN
#define WM_RBUTTONDOWN 0x0204
#endif
#ifndef WM_RBUTTONUP
#define WM_RBUTTONUP 0x0205
#endif
#ifndef WM_RBUTTONDBLCLK
#define WM_RBUTTONDBLCLK 0x0206
#endif
#ifndef WM_MBUTTONDOWN
#define WM_MBUTTONDOWN 0x0207
#endif
#ifndef WM_MBUTTONUP
#define WM_MBUTTONUP 0x0208
#endif
#ifndef WM_MBUTTONDBLCLK
#define WM_MBUTTONDBLCLK 0x0209
#endif

BGI_API BGI_BOOL ismouseclick(int kind);
BGI_API void clearmouseclick(int kind);
BGI_API int mousex(void);
BGI_API int mousey(void);
BGI_API void registermousehandler(int kind, void (*handler)(int x, int y));
// Where the oldest click of this kind was, and forgets it; -1, -1 when there was none.
// C passes the two variables as C++ does (the macro takes their addresses).
#ifdef __cplusplus
BGI_API void getmouseclick(int kind, int& x, int& y);
#else
BGI_API void getmouseclick(int kind, int* x, int* y);
#define getmouseclick(kind, x, y) (getmouseclick)((kind), &(x), &(y))
#endif

// Extended keys: the scan codes that getch returns after a 0 for keys without a
// character (when extended keys are on: see the docs).
enum extended_keys {
  KEY_F1 = 59,
  KEY_F2 = 60,
  KEY_F3 = 61,
  KEY_F4 = 62,
  KEY_F5 = 63,
  KEY_F6 = 64,
  KEY_F7 = 65,
  KEY_F8 = 66,
  KEY_F9 = 67,
  KEY_F10 = 68,
  KEY_HOME = 71,
  KEY_UP = 72,
  KEY_PGUP = 73,
  KEY_LEFT = 75,
  KEY_CENTER = 76,
  KEY_RIGHT = 77,
  KEY_END = 79,
  KEY_DOWN = 80,
  KEY_PGDN = 81,
  KEY_INSERT = 82,
  KEY_DELETE = 83,
  KEY_F11 = 133,
  KEY_F12 = 134,
};

#ifdef __cplusplus
}  // extern "C"

// The classic three-argument initgraph, which opens the classic screen.
inline void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
  initgraph3(graphdriver, graphmode, pathtodriver);
}
#endif
