// The library-wide state and the steps that the library's sources share. All of it
// lives as long as the process; there is one window per program and one thread.
#pragma once

#include <cstdint>

#include "mru_list.h"
#include "platform/platform.h"

namespace bgi {

// --- window, device contexts and the backing page
extern plat::Window* window;
extern plat::Dc* windowdc;
extern plat::PaintRecord paintrecord;
extern plat::Dc* pagedc;
extern plat::Bitmap* pagebitmap;
extern int windowwidth, windowheight;
extern int screenwidth, screenheight;
extern unsigned lasterror;

// --- the drawing state that graphdefaults resets
extern int drawcolor, fillpattern, fillcolor, dctextcolor;
extern int linestyle, thickness;
extern int font, direction, charsize, horiz, vert;
extern int textalignstate;

// --- the classic interface's shared state
// The viewport: drawing coordinates are relative to its top left corner and, with
// `clip`, clipped to it. Until a program sets one it is the whole page, unclipped,
// and nothing is applied to the device contexts.
struct Viewport {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom included
  bool clip = false;
  bool set = false;  // a program has called setviewport
};
extern Viewport viewport;
// The current position, relative to the viewport.
extern int cpx, cpy;
// What graphresult returns next (grOk, or the code of the last failure).
extern int grapherror;
// getch gives keys without a character as 0 then their scan code (the program opened
// its window with initwindow, or BGI_KEYS=extended).
extern bool extendedkeys;

// --- lines, the current position, line styles, write modes, the viewport
// The user pattern as setlinestyle was given it (its low 16 bits), and the write mode
// of lines (COPY_PUT or XOR_PUT).
extern unsigned linepattern;
extern int writemode;
// The 16-bit pattern of the current line style: bit 15 is the first pixel of a line.
unsigned linestylepattern();
// Draws the polyline with the current pen in the write mode, in one platform call so
// that the pattern runs on and XOR changes each pixel once (the styled and XOR case
// of drawpoly).
void drawstyledpoly(int numpoints, const int* polypoints);
// The viewport's origin and clip put into a device context (nothing, that is origin
// (0, 0) and no clip, while no viewport is set); for a DC that becomes a drawing target.
void applyviewport(plat::Dc* dc);
// Both DCs at origin (0, 0) with no clip (the whole page and window), only while a
// viewport is set, and back.
void suspendviewport();
void resumeviewport();
// Runs `draw` with the DCs in device coordinates: for what covers the whole page or
// window whatever the viewport (repaints, cleardevice).
template <typename Draw>
void withoutviewport(Draw&& draw) {
  suspendviewport();
  draw();
  resumeviewport();
}
// graphdefaults' part: line pattern, write mode, viewport and current position.
void linesdefaults();

// --- set-up and state
// The driver and mode in force (0 and -1 until the first initgraph or initwindow) and
// the client size the program asked for, which getmaxx and getmaxy give less one.
extern int driverinforce, modeinforce;
extern int requestedwidth, requestedheight;
// The number of the window that is open, or was the last one open (-1 before any).
extern int windownumber;
// closegraph (or restorecrtmode) closed the window: the waiting calls no longer end
// the program as they do after the user closed it. The next window clears it.
extern bool closedbyprogram;
// initwindow's options: drawing goes to a page that swapbuffers shows; the close box
// ends the program (initgraph: not double buffered, the close box ends it).
extern bool doublebuffered;
extern bool closeboxends;
// The aspect ratio of getaspectratio and setaspectratio (10000 by 10000: square pixels).
inline constexpr int squareaspect = 10000;
extern int xaspect, yaspect;
// The first paint of a window could not make what it makes: the opening fails.
extern bool firstpaintfailed;

// The mode table's client size of a driver and mode; 0 by 0 for a driver outside 1..10.
struct ModeSize {
  int width, height;
};
ModeSize modesize(int driver, int mode);
// The mode numbers setgraphmode takes: the driver's range and the mode in force.
bool takesmode(int mode);

// The steps that initgraph, initwindow and setgraphmode share, in the order they call
// them. beginopening closes the open window (closebeforeopening: its queued keys and
// clicks reach the KeyBuffer and the mouse state first, and no quit request is
// posted), clears lasterror, registers the class (the first time, with the palette
// block and brushes) and builds the palette; false when the class cannot be
// registered (lasterror and the graph result tell why). recordopening keeps the
// driver, the mode, the size asked for (windowwidth by windowheight), the title
// (nullptr: the last one) and the outer top left corner, which setgraphmode opens
// again; openwindow makes, shows and updates the window of that size with this title
// at that corner.
void closebeforeopening();
bool beginopening();
void recordopening(int driver, int mode, const char* title, int left, int top);
bool openwindow(const char* title, int left, int top, bool maximised);
// Window procedure steps: a paint (the first one makes the device contexts and the
// page) and the window's destruction (they go).
void paintmessage(plat::Window* w);
void destroymessage();

// --- filled figures, flood fill, pixels
// Where the last arc, ellipse, pieslice or sector was drawn: its centre and the points
// where it starts and ends, in the coordinates it was given.
struct ArcCoords {
  int x = 0, y = 0, xstart = 0, ystart = 0, xend = 0, yend = 0;
};
extern ArcCoords arccoords;
void recordarc(int x, int y, long long xstart, long long ystart, long long xend, long long yend);
// The page's point of (x, y), relative to the viewport; false when it lies beyond int,
// where no page reaches (INT_MAX to the right of a viewport's origin).
bool pagepoint(int x, int y, int& px, int& py);
// The pattern of USER_FILL as setfillpattern gave it: rows from the top, bit 7 the
// leftmost pixel, a 1 bit painted in the fill colour. Until then every bit is set.
extern unsigned char userfillpattern[8];

// --- colour
inline constexpr int fillstylecount = 13;
extern plat::LogPalette* paletteblock;
extern plat::Palette* palette;
extern plat::Brush* backgroundbrush;
extern plat::Brush* fillbrushes[fillstylecount];
extern bool palettechanged;

extern const plat::PaletteEntry defaultcolors[64];

// A colour value is a true colour, 0x04RRGGBB (the form of COLOR(r, g, b)), or else a
// colour number, of which only the low 6 bits count.
constexpr bool istruecolour(int c) {
  return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x04000000u;
}
// The colour value as the library keeps it: a true colour as it is, a colour number
// AND 63.
constexpr int colourvalue(int c) { return istruecolour(c) ? c : c & 63; }

// Colour numbers 0 to 63 stand at palette entries 64 to 127; this is where a colour
// number becomes its palette entry and a colour value its colour reference (a true
// colour is a direct colour, which no palette change touches).
constexpr unsigned colourentry(int c) { return 64 + static_cast<unsigned>(c); }
constexpr plat::Colour colourref(int c) {
  return istruecolour(c) ? static_cast<plat::Colour>(c) & 0x00FFFFFFu
                         : plat::palette_index(colourentry(c & 63));
}

// A pen's colour key: a colour number's palette entry (64 to 127), or the true colour
// value itself (0x04RRGGBB), so the two never share a key; and the pen colour of a key.
constexpr std::int32_t colourkey(int c) {
  return istruecolour(c) ? c : static_cast<std::int32_t>(colourentry(c & 63));
}
// The key of the drawing colour's pen.
inline std::int32_t drawcolorkey() { return colourkey(drawcolor); }
constexpr plat::Colour keycolour(std::int32_t key) {
  return istruecolour(key) ? static_cast<plat::Colour>(key) & 0x00FFFFFFu
                           : plat::palette_index(static_cast<std::uint32_t>(key) & 0xFFFFu);
}

// --- colour: the background colour and the palette operations of the classic interface
// The background colour (a colour value): backgroundbrush paints it, and both DCs hold
// its reference as their background colour. Colour 0 until setbkcolor.
extern int bkcolor;
// What getpalette reports for each colour number: the colour number whose default
// colour its entry shows, or -1 once it shows a colour of its own (setrgbpalette, a
// true colour).
extern signed char palettecolours[64];
// A palette operation has changed an entry since the palette was last made default.
extern bool palettemodified;
// graphdefaults' colour step: the default palette and background colour 0 again (a
// program that changed neither sees no call); palettedefaults is its palette part.
void colourdefaults();
void palettedefaults();

// --- pens: the PenCache, the pens made so far, each kept with the key it was made
// for: the colour key (colourkey above), the thickness and the line style.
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
extern PenCache pencache;
extern plat::Pen* currentpen;  // the pen last selected into both DCs by the PenCache

// Makes the pen of this colour key, the current thickness and this style and pattern
// current in both DCs: a solid pen for the solid pattern, a user-style pen for any
// other; false (grNoLoadMem) when the pen cannot be made.
bool selectstyledpen(std::int32_t colorkey, int style, unsigned pattern);
// The same with the current line state's style and pattern.
bool selectpen(std::int32_t colorkey);
// The same with a solid line style, for curves (arcs, circles, ellipses), which keep
// the thickness but not the style.
bool selectcurvepen(std::int32_t colorkey);

// The offset from the centre to where the ray at `angle` degrees meets the ellipse of
// radii a (x) and b (y), each cut toward zero.
struct PointOffset {
  long long dx, dy;
};
PointOffset ellipsepoint(int angle, double a, double b);

// --- text: the user size factors (used only with charsize 0; set by setusercharsize) and
// the FontCache, the fonts made so far, each kept with its key: font number,
// direction, width and height.
extern int multx, divx, multy, divy;
struct FontKey {
  int font, direction, width, height;
  bool operator==(const FontKey&) const = default;
};
inline constexpr int fontcachesize = 8;
using FontCache = MruList<FontKey, plat::Font, fontcachesize>;
using FontLink = MruLink;
using FontNode = FontCache::Node;
extern FontCache fontcache;
extern plat::Font* currentfont;  // the font last selected into both DCs by the FontCache

// Finds or makes the font of this key and makes it current in both DCs; false
// (grNoLoadMem) when it cannot be made.
bool selectfont(const FontKey& key);

// A text direction's turn in tenths of a degree, as the fonts are made for it.
int escapement(int direction);

// --- text: justification and measures
// Finds or makes the font of the current text settings and makes it current in both
// DCs, as outtextxy does before it draws; false (grNoLoadMem) when it cannot be made.
bool selecttextfont();

// --- input
struct KeyBuffer {
  unsigned char* storage;
  int writepos;
  int readpos;
  int capacity;
};
extern KeyBuffer keybuffer;
extern bool clickpending, presspending;
extern int clickposx, clickposy, lastbutton;
extern int pointerposx, pointerposy;
extern int timerflag;

// --- the mouse and keys
// BGI_KEYS, read when the program starts: `unset` leaves extended keys to the way the
// window was opened (extendedkeys).
enum class KeysSetting { unset, extended, plain };
extern KeysSetting keyssetting;
// Whether getch gives a key without a character as 0 and then its scan code.
bool extendedkeyson();
// The KeyBuffer with whole keys: makes room for a key of `bytes` bytes by dropping the
// oldest whole keys (false: the new key is to be dropped instead), then stores bytes,
// each marked as a key of its own, the start of a pair or the end of one.
enum class KeyPart : unsigned char { whole, pairstart, pairend };
bool keybuffermakeroom(int bytes);
void keybufferstore(unsigned char byte, KeyPart part);
// Dispatches every queued message and returns (as kbhit does).
void dispatchqueued();
// Takes the next message, sleeping until there is one, and dispatches it (as getch
// does while the KeyBuffer is empty).
void waitanddispatch();
// Window procedure steps: a key press (key code and character, -1 for none), and a
// pointer move or button message at a position.
void keydownmessage(std::uintptr_t key, std::intptr_t character);
void mousemessage(unsigned message, std::intptr_t position);

// The window procedure of the library's window class.
std::intptr_t windowproc(plat::Window* w, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam);

// Colour steps that the window's life calls at its points.
// The opening's steps give false, having made nothing, when memory runs out.
bool colourfirstcall();     // palette block, background and fill brushes (first opening)
bool makepaletteblock();    // the palette block (colourfirstcall's part)
bool colourbuildpalette();  // palette entries and the palette (every opening)
void colourwindowdc();      // first paint: the palette into the window DC, realised
void colourpagedc();        // first paint: the palette into the new page DC
void colourfirstpaint();    // first paint: text and background colour, fill brush
void colourrelease();       // window destruction: the palette goes
void palettechangedmessage();
void setfocusmessage();
void applyfillcolor();
void applytextcolor();  // before text: the drawing colour becomes the DCs' text colour

// Input steps that the window procedure calls.
void keybufferpush(unsigned code);
void timermessage();
void mousemove(std::intptr_t position);
void buttonmessage(bool down, int button, std::intptr_t position);

// --- pages and images
// Four pages, each a bitmap of the screen's size: page 0 is the page of the first
// paint, the others are made when first used. The page DC holds the active page's
// bitmap (`pagebitmap` is that bitmap), so every figure and every state change goes to
// the active page; the window shows the visual page and repaints from it.
inline constexpr int pagecount = 4;
extern plat::Bitmap* pagebitmaps[pagecount];  // nullptr: not made yet
extern int activepage, visualpage;
// initwindow's double buffering (doublebuffered, in set-up and state above): drawing
// starts on page 1 while page 0 shows.
// The device context that holds the visual page (the page DC when it is also active).
plat::Dc* visualpagedc();
bool pagesfirstpaint();  // first paint: page 0 is known; double buffering starts (false:
                         // page 1 could not be made)
void pagesrelease();     // window destruction: the other pages go

// The drawing-target rule: a figure is drawn into the page DC, then the window DC
// while the window shows the active page; nothing is drawn while either is missing.
// While the window's surface still holds the page as the last repaint put it there,
// the figure drawn into the page echoes into the window (the platform brings the
// window up to date from the page): the two DCs hold the same state, so the window's
// own figure would be the very same pixels.
template <typename Draw>
void drawboth(Draw&& draw) {
  if (pagedc == nullptr || windowdc == nullptr) return;
  if (activepage != visualpage) {
    draw(pagedc);
  } else if (plat::begin_echo(windowdc, pagedc)) {
    draw(pagedc);
    plat::end_echo();
  } else {
    draw(pagedc);
    draw(windowdc);
  }
}

// Device-context state goes to the window DC first, then the page DC.
template <typename Apply>
void applyboth(Apply&& apply) {
  if (windowdc != nullptr) apply(windowdc);
  if (pagedc != nullptr) apply(pagedc);
}

// The step the PenCache and the FontCache share: the object kept for `key` moves to the
// front of the cache and, unless it is already `current`, becomes current and is
// selected into the window DC, then the page DC. A key not kept yet gets make(): the
// new object becomes current and is selected before the cache keeps it, so the least
// recently used object that it replaces, when the cache is full, is never in use when
// it is deleted. An object that could not be made leaves the cache as it stands and
// gives false: the figure or text that needed it draws nothing (grNoLoadMem).
template <typename Key, typename Handle, int capacity, typename Make>
bool selectcached(MruList<Key, Handle, capacity>& cache, const Key& key, Handle*& current,
                  Make&& make) {
  const auto use = [&current](Handle* object) {
    current = object;
    applyboth([object](plat::Dc* dc) { plat::select_object(dc, object); });
  };
  if (const auto* kept = cache.find(key)) {
    if (kept->handle != current) use(kept->handle);
    return true;
  }
  Handle* made = make();
  if (made == nullptr) return false;
  use(made);
  cache.keep(key, made, [](Handle* old) { plat::delete_object(old); });
  return true;
}

// --- console
// Once the program has closed its window (closedbyprogram, in set-up and state above),
// delay, kbhit, getch and getche act on the terminal (console.cpp); the terminal's own
// side, a key waiting and one key read (a byte, EOF at the end of the input), is the
// operating system's (console_posix.cpp, console_windows.cpp).
void consoledelay(int ms);
int consolegetch(bool echo);
int consolekbhit();
int consolereadkey();

}  // namespace bgi
