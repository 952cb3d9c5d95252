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

// --- filled figures, flood fill, pixels
// Where the last arc, ellipse, pieslice or sector was drawn: its centre and the points
// where it starts and ends, in the coordinates it was given.
struct ArcCoords {
  int x = 0, y = 0, xstart = 0, ystart = 0, xend = 0, yend = 0;
};
extern ArcCoords arccoords;
void recordarc(int x, int y, long long xstart, long long ystart, long long xend, long long yend);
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

// Colour numbers 0 to 63 stand at palette entries 64 to 127; this is where a colour
// number becomes its palette entry and its colour reference.
constexpr unsigned colourentry(int c) { return 64 + static_cast<unsigned>(c); }
constexpr plat::Colour colourref(int c) { return plat::palette_index(colourentry(c)); }

// --- pens: the PenCache, the pens made so far, each kept with the key it was made
// for: the colour key (the pen's colour is the palette entry in its low 16 bits), the
// thickness and the line style.
struct PenKey {
  std::int32_t colorkey;
  int thickness;
  int linestyle;
  bool operator==(const PenKey&) const = default;
};
inline constexpr int pencachesize = 8;
using PenCache = MruList<PenKey, plat::Pen, pencachesize>;
using PenLink = MruLink;
using PenNode = PenCache::Node;
extern PenCache pencache;
extern plat::Pen* currentpen;  // the pen last selected into both DCs by the PenCache

// Makes the pen of this colour key and the current line state current in both DCs.
void selectpen(std::int32_t colorkey);

// The offset from the centre to where the ray at `angle` degrees meets the ellipse of
// radii a (x) and b (y), each cut toward zero.
struct PointOffset {
  long long dx, dy;
};
PointOffset ellipsepoint(int angle, double a, double b);

// --- text: the user size factors (used only with charsize 0; nothing sets them) and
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

// Finds or makes the font of this key and makes it current in both DCs.
void selectfont(const FontKey& key);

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

// The window procedure of the library's window class.
std::intptr_t windowproc(plat::Window* w, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam);

// Colour steps that the window's life calls at its points.
void colourfirstcall();       // palette block, background and fill brushes (first initgraph)
void colourbuildpalette();    // palette entries and the palette (every initgraph)
void colourwindowdc();        // first paint: the palette into the window DC, realised
void colourpagedc();          // first paint: the palette into the new page DC
void colourfirstpaint();      // first paint: text and background colour, fill brush
void colourrelease();         // window destruction: the palette goes
void palettechangedmessage();
void setfocusmessage();
void applyfillcolor();
void applytextcolor();        // before text: the drawing colour becomes the DCs' text colour

// Input steps that the window procedure calls.
void keybufferpush(unsigned code);
void timermessage();
void mousemove(std::intptr_t position);
void buttonmessage(bool down, int button, std::intptr_t position);

// The drawing-target rule: a figure is drawn into the page DC, then the window DC;
// nothing is drawn while either is missing.
template <typename Draw>
void drawboth(Draw&& draw) {
  if (pagedc == nullptr || windowdc == nullptr) return;
  draw(pagedc);
  draw(windowdc);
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
// it is deleted. An object that could not be made leaves the cache as it stands.
template <typename Key, typename Handle, int capacity, typename Make>
void selectcached(MruList<Key, Handle, capacity>& cache, const Key& key, Handle*& current,
                  Make&& make) {
  const auto use = [&current](Handle* object) {
    current = object;
    applyboth([object](plat::Dc* dc) { plat::select_object(dc, object); });
  };
  if (const auto* kept = cache.find(key)) {
    if (kept->handle != current) use(kept->handle);
    return;
  }
  Handle* made = make();
  if (made == nullptr) return;
  use(made);
  cache.keep(key, made, [](Handle* old) { plat::delete_object(old); });
}

}  // namespace bgi
