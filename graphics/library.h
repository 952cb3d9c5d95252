// The library's state: one object, `lib`, whose parts follow the topics of the
// reference (the window and its opening, drawing, colour, text, pages, input, the
// mouse and the console's text layer). It lives as long as the process, on one thread.
//
// A program may have several windows open at once, each with all of those parts of its
// own: a `WindowSlot` each, in a fixed table, and `lib.cur` is the slot of the current
// window, which every operation works on (setcurrentwindow chooses it; the window
// procedure works on the slot of the window its message is for while it runs). What
// belongs to the program rather than to a window (the window class, the settings read
// at the start, the window numbers, the graph result, the console and its text layer)
// is the library's own.
//
// Each member starts as a program finds it before its first window: zero, empty or
// none, but for the few starting values given here (the KeyBuffer's capacity, the
// caches' free chains, the solid line pattern, the default palette's colour numbers).
// The drawing state that graphdefaults resets is each part's settings, with the
// defaults that graphdefaults puts back listed beside them. Only the terminal's own
// settings, which the console source of each system keeps in its own terms, are not
// here.
#pragma once

#include <cstdint>

#include "graphics.h"
#include "mru_list.h"
#include "platform/platform.h"

namespace bgi {

// ---- the window

// The window, its device contexts and the backing page.
struct WindowState {
  plat::Window* window = nullptr;         // set by an opening, kept after the window has gone
  plat::Dc* windowdc = nullptr;           // the client area's context, from the first paint on
  plat::PaintRecord paintrecord;          // that first paint's, ended when the window goes
  plat::Dc* pagedc = nullptr;             // a memory context that holds the active page
  plat::Bitmap* pagebitmap = nullptr;     // the active page, as large as the screen
  int windowwidth = 0, windowheight = 0;  // the client size as the library knows it
  int screenwidth = 0, screenheight = 0;  // the screen's size, read at the first paint
  unsigned lasterror = 0;                 // the platform's error when an opening failed
  bool firstpaintfailed = false;          // the first paint could not make its objects
  int repaintsheld = 0;                   // RepaintOnce scopes open (window.h)
  bool repaintdue = false;                // a repaint held back by them is due
};

// The aspect ratio of square pixels, which every opening sets (10000 by 10000).
inline constexpr int squareaspect = 10000;

// The two profiles (docs/profiles.md): the rules of this library's own window, which
// the five-argument initgraph and initwindow open, or those of the classic screen,
// which the classic three-argument initgraph opens. Each window has one, fixed when it
// opens; before the first window the rules are the window's.
enum class Profile { window, classic };

// BGI_PROFILE, read when the program starts: `unset` leaves the profile to the way
// each window is opened.
enum class ProfileSetting { unset, window, classic };

// What the program asked for when it last opened a window, which setgraphmode opens
// again, and how that window behaves.
struct OpeningState {
  Profile profile = Profile::window;            // the rules of the window that is open, or was last
  int driverinforce = 0, modeinforce = -1;      // until the first opening: 0 and -1
  int requestedwidth = 0, requestedheight = 0;  // getmaxx and getmaxy give them less one
  // The last window's title: in place when it fits, as titles mostly do (nothing is
  // allocated for it), else in longtitle, allocated (and freed when another replaces it).
  char shorttitle[64] = "Windows BGI";
  char* longtitle = nullptr;
  int lastleft = 0, lasttop = 0;                       // the last window's outer top left corner
  int xaspect = squareaspect, yaspect = squareaspect;  // getaspectratio, setaspectratio
  int windownumber = -1;         // the window that is open, or was the last one (-1: none)
  bool closedbyprogram = false;  // closegraph or restorecrtmode closed it (the waiting
                                 // calls then act on the terminal); the next one clears it
  bool closedbyuser = false;     // its close box closed it while another window stayed open
  bool doublebuffered = false;   // initwindow's dbflag: drawing starts on page 1
  bool closeboxends = true;      // initwindow's closeflag: the close box closes the window
};

// ---- drawing

// The viewport: drawing coordinates are relative to its top left corner and, with
// `clip`, clipped to it. Until a program sets one it is the whole page, unclipped, and
// nothing is applied to the device contexts.
struct Viewport {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom included
  bool clip = false;
  bool set = false;  // a program has called setviewport
};

// Where the last arc, ellipse, pieslice or sector was drawn: its centre and the points
// where it starts and ends, in the coordinates it was given.
struct ArcCoords {
  int x = 0, y = 0, xstart = 0, ystart = 0, xend = 0, yend = 0;
};

// The PenCache, the pens made so far, each kept with the key it was made for: the
// colour key (colourkey in colour.h), the thickness, the line style and its pattern.
struct PenKey {
  std::int32_t colorkey;
  int thickness;
  int linestyle;
  unsigned pattern = 0xFFFF;  // the 16-bit pattern the pen draws (0xFFFF: solid)
  bool operator==(const PenKey&) const = default;
};
inline constexpr int pencachesize = 8;
using PenCache = MruList<PenKey, plat::Pen, pencachesize>;
using PenLink = MruLink;
using PenNode = PenCache::Node;

// The line state and the current position, which graphdefaults resets.
struct DrawingSettings {
  int linestyle = 0;              // SOLID_LINE to USERBIT_LINE
  int thickness = 0;              // the pen width in pixels
  unsigned linepattern = 0xFFFF;  // USERBIT_LINE's pattern as setlinestyle gave it
  int writemode = COPY_PUT;       // of lines: COPY_PUT or XOR_PUT
  int cpx = 0, cpy = 0;           // the current position, relative to the viewport
};
inline constexpr DrawingSettings drawingdefaults{.linestyle = SOLID_LINE,
                                                 .thickness = NORM_WIDTH,
                                                 .linepattern = 0xFFFF,
                                                 .writemode = COPY_PUT,
                                                 .cpx = 0,
                                                 .cpy = 0};

struct DrawingState : DrawingSettings {
  // The empty cache with every node free is static data, built by no code.
  PenCache pencache;
  plat::Pen* currentpen = nullptr;  // the pen last selected into both DCs by the PenCache
  Viewport viewport;
  bool viewportapplied = false;  // the DCs hold the viewport now (repaints take it out)
  ArcCoords arccoords;

  void defaults() { static_cast<DrawingSettings&>(*this) = drawingdefaults; }
};

// ---- colour

inline constexpr int fillstylecount = 13;

// The classic screen's 16 colours, and the 64 registers of its DAC.
inline constexpr int classiccolours = 16;
inline constexpr int dacregisters = 64;

// The colours in force, which graphdefaults resets.
struct ColourSettings {
  int drawcolor = 0;    // the colour value of lines, outlines, pixels and text
  int fillpattern = 0;  // the fill style number, 0 to 12
  int fillcolor = 0;    // the colour value that fills paint
  int dctextcolor = 0;  // the colour whose reference both DCs hold as their text colour
};
inline constexpr ColourSettings colourdefaults{
    .drawcolor = WHITE, .fillpattern = SOLID_FILL, .fillcolor = WHITE, .dctextcolor = WHITE};

struct ColourState : ColourSettings {
  plat::LogPalette* paletteblock = nullptr;       // made by the first opening, kept for good
  plat::Palette* palette = nullptr;               // made from it by every opening
  plat::Brush* backgroundbrush = nullptr;         // paints the background colour
  plat::Brush* fillbrushes[fillstylecount] = {};  // one for each fill style
  bool palettechanged = false;  // the system palette changed: the next focus remakes ours
  // The background colour (a colour value): backgroundbrush paints it, and both DCs
  // hold its reference as their background colour. Colour 0 until setbkcolor.
  int bkcolor = BLACK;
  // What getpalette reports for each colour number: the colour number whose default
  // colour its entry shows, or -1 once it shows a colour of its own (setrgbpalette, a
  // true colour).
  signed char palettecolours[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
      44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
  };
  // A palette operation has changed an entry since the palette was last made default.
  bool palettemodified = false;
  // The classic screen's palette: colour number n (0 to 15) shows palette register n,
  // an EGA colour value 0 to 63 that names the register of the DAC whose colour it
  // shows, or a true colour that setpalette gave it. The DAC's registers hold what
  // setrgbpalette loaded (6 bits a channel, here as the 8-bit values they show); until
  // then each shows the EGA colour of its number.
  int paletteregisters[classiccolours] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  plat::PaletteEntry dac[dacregisters] = {};
  // The pattern of USER_FILL as setfillpattern gave it: rows from the top, bit 7 the
  // leftmost pixel, a 1 bit painted in the fill colour. Until then every bit is set.
  unsigned char userfillpattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

  void defaults() { static_cast<ColourSettings&>(*this) = colourdefaults; }
};

// ---- text

// The FontCache, the fonts made so far, each kept with its key: the profile (the same
// font number gives another font on the classic screen), font number, direction, width
// and height, and the classic stroke fonts' scales (1 elsewhere). On the classic screen
// the bitmap font's width and height are its whole scale, a stroke font's height the
// character-size table's.
struct FontKey {
  Profile profile;
  int font, direction, width, height;
  double xscale = 1, yscale = 1;
  bool operator==(const FontKey&) const = default;
};
inline constexpr int fontcachesize = 8;
using FontCache = MruList<FontKey, plat::Font, fontcachesize>;
using FontLink = MruLink;
using FontNode = FontCache::Node;

// The text settings, which graphdefaults resets.
struct TextSettings {
  int font = 0;            // the font number, 0 to 10
  int direction = 0;       // HORIZ_DIR or VERT_DIR
  int charsize = 0;        // 1 to 10, or USER_CHAR_SIZE (scaled by the user factors)
  int horiz = 0;           // the horizontal justification
  int vert = 0;            // the vertical justification
  int textalignstate = 0;  // 2: the alignment is in place on both DCs; 0: apply it again
};
inline constexpr TextSettings textdefaults{.font = DEFAULT_FONT,
                                           .direction = HORIZ_DIR,
                                           .charsize = 1,
                                           .horiz = LEFT_TEXT,
                                           .vert = TOP_TEXT,
                                           .textalignstate = 0};

struct TextState : TextSettings {
  int multx = 0, divx = 0, multy = 0, divy = 0;  // the user size factors (setusercharsize)
  // The empty cache with every node free is static data, built by no code.
  FontCache fontcache;
  plat::Font* currentfont = nullptr;  // the font last selected into both DCs by the FontCache

  void defaults() { static_cast<TextSettings&>(*this) = textdefaults; }
};

// ---- pages

// Four pages, each a bitmap of the screen's size: page 0 is the page of the first
// paint, the others are made when first used. The page DC holds the active page's
// bitmap (the window's `pagebitmap`), so every figure and every state change goes to
// the active page; the window shows the visual page and repaints from it, through a
// second memory context (the show DC) while the two differ. All of it goes with the
// window.
inline constexpr int pagecount = 4;
struct PagesState {
  plat::Bitmap* pagebitmaps[pagecount] = {};  // nullptr: not made yet
  int activepage = 0, visualpage = 0;
  plat::Dc* showdc = nullptr;
  plat::Object* showdcfirst = nullptr;  // the bitmap the show DC came with
};

// ---- input

// The KeyBuffer: a ring of typed characters, empty when writepos equals readpos. Its
// storage is allocated before main and released when the program exits.
struct KeyBuffer {
  unsigned char* storage = nullptr;
  int writepos = 0;
  int readpos = 0;
  int capacity = 256;
};

// Which part of a key each byte of the KeyBuffer is: a key of its own, or the 0 that
// starts an extended key or the scan code that ends it.
enum class KeyPart : unsigned char { whole, pairstart, pairend };

// BGI_KEYS, read when the program starts: `unset` leaves extended keys to the way the
// window was opened (extendedkeys).
enum class KeysSetting { unset, extended, plain };

struct InputState {
  KeyBuffer keybuffer;
  KeyPart keyparts[256] = {};  // by place in the KeyBuffer's storage
  // getch gives keys without a character as 0 then their scan code (the program opened
  // its window with initwindow, or BGI_KEYS=extended).
  bool extendedkeys = false;
  int timerflag = 0;  // set when delay's timer fires
};

// ---- the mouse

// The kinds of mouse event, by their message numbers.
inline constexpr int firstmousekind = WM_MOUSEMOVE;
inline constexpr int mousekindcount = WM_MBUTTONDBLCLK - WM_MOUSEMOVE + 1;

struct Click {
  int x = 0, y = 0;
};

// The clicks of one kind, oldest first; when it is full a new click drops the oldest.
struct ClickQueue {
  static constexpr int capacity = 16;
  Click clicks[capacity];
  int first = 0, count = 0;

  void push(Click c) {
    if (count == capacity) {
      first = (first + 1) % capacity;
      --count;
    }
    clicks[(first + count) % capacity] = c;
    ++count;
  }
  Click pop() {
    const Click c = clicks[first];
    first = (first + 1) % capacity;
    --count;
    return c;
  }
};

// A call of a registered mouse handler, waiting for the running handler to return.
struct HandlerCall {
  int kind = 0;
  Click at;
};
inline constexpr int handlercallcapacity = 64;

// The last press, for telling double clicks; `counts` is false once it was the second
// press of a double click (the next press starts a new pair).
struct Press {
  int button = -1;
  Click at;
  std::int64_t time_us = 0;
  bool counts = false;
};

struct MouseState {
  // What clickhit, presshit, clickx, clicky and pointerx report.
  bool clickpending = false;             // a button was released since clickhit last reported one
  bool presspending = false;             // a button was pressed since presshit last reported one
  int clickposx = 0, clickposy = 0;      // where the last press or release was
  int lastbutton = 0;                    // 0 left, 1 right
  int pointerposx = 0, pointerposy = 0;  // where the pointer last moved
  // The classic mouse: the position of the last mouse event, the clicks of each kind
  // waiting, the registered handlers and their calls waiting (a call that finds the
  // list full is dropped; a move coalesces with a move that is the last call waiting).
  int mouseposx = 0, mouseposy = 0;
  ClickQueue clickqueues[mousekindcount];
  void (*handlers[mousekindcount])(int x, int y) = {};
  HandlerCall handlercalls[handlercallcapacity];
  int firstcall = 0, callcount = 0;
  bool handlerrunning = false;
  Press lastpress;
  // The PC mouse services (interrupt 0x33): the buttons held now (bit 0 left, 1 right,
  // 2 middle), each button's presses and releases since the program last asked and
  // where the last of each was.
  int buttonsheld = 0;
  int presscounts[3] = {}, releasecounts[3] = {};
  Click lastpressat[3], lastreleaseat[3];
  // The ranges the positions are kept within (set: a program has set them; else the
  // window's), and the driver's cursor counter (0: shown; below: hidden).
  int rangeleft = 0, rangeright = 0, rangetop = 0, rangebottom = 0;
  bool xrangeset = false, yrangeset = false;
  int cursorcounter = -1;
};

// ---- the console's text layer

// A text screen of cells: its size, the text window (columns left..right, rows
// top..bottom of the screen, from 1) and the cursor in it (x, y from 1 at the window's
// top left). The terminal has one; the classic screen another, made when it opens.
struct TextScreen {
  int columns = 80, rows = 25;
  int left = 1, top = 1, right = 80, bottom = 25;
  int x = 1, y = 1;
};

// The text attribute of conio.h (the colour in bits 0 to 3, the background in 4 to 6,
// blinking in bit 7) as normvideo puts it back, light grey on black.
inline constexpr int normalattribute = 0x07;

struct WindowSlot;

struct ConsoleState {
  int attribute = normalattribute;  // what putch, cputs, cprintf and standard output write in
  TextScreen terminal;
  bool terminalsized = false;        // the terminal's size has been asked for
  TextScreen screen;                 // the classic screen's text layer while it is open
  bool screenopen = false;           // the classic screen is open, with a text layer of its own
  WindowSlot* screenslot = nullptr;  // the slot of that classic screen
  int cellheight = 16;               // its cells: 8 wide, 16, 14 or 8 high
  plat::Font* cellfonts[3] = {};  // the bitmap fonts of those cells (8, 14, 16), made at first use
  bool shift = false, ctrl = false, alt = false;  // the modifier keys held in the window
  int keptkey = -1;  // a console key that the keyboard services peeked, kept for their next read
};

// ---- the library

// One window's state: the window that is open in the slot, or was the last one there.
struct WindowSlot {
  WindowState window;
  OpeningState opening;
  DrawingState drawing;
  ColourState colour;
  TextState text;
  PagesState pages;
  InputState input;
  MouseState mouse;
};

// The most windows open at once.
inline constexpr int windowslots = 16;

// What belongs to the program: the window class, the settings read when it starts,
// and the number the next window gets.
struct ProgramState {
  bool classregistered = false;  // the window class, registered once
  ProfileSetting profilesetting = ProfileSetting::unset;
  KeysSetting keyssetting = KeysSetting::unset;
  int nextwindownumber = 0;
};

struct Library {
  WindowSlot slots[windowslots];
  // The current window's slot (the first until a program has several windows).
  WindowSlot* cur = slots;
  // The slot the program chose (setcurrentwindow, an opening), which the window
  // procedure's messages leave current again when they are done.
  WindowSlot* chosen = slots;
  int messagedepth = 0;  // window procedure calls running, one inside another
  ProgramState program;
  // The console: the terminal's text and the classic screen's text layer, which
  // standard output and conio.h's calls write to whichever window is current.
  ConsoleState console;
  int grapherror = grOk;  // what graphresult returns next
};

// The one instance, built by the compiler: no code runs to make it.
extern constinit Library lib;

// Whether the window follows the rules of the classic screen.
inline bool classicscreen() { return lib.cur->opening.profile == Profile::classic; }

}  // namespace bgi
