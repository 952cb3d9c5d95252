// The library-wide state and the steps that the library's sources share. All of it
// lives as long as the process; there is one window per program and one thread.
#pragma once

#include <cstdint>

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

// --- colour
inline constexpr int fillstylecount = 13;
extern plat::LogPalette* paletteblock;
extern plat::Palette* palette;
extern plat::Brush* backgroundbrush;
extern plat::Brush* fillbrushes[fillstylecount];
extern bool palettechanged;

// --- pens: the PenCache, a most-recently-used list of the pens made so far. The head's
// next is the most recently used node and its prev the least; an empty list points
// back at the head. Unused nodes wait on the free chain, linked through next.
inline constexpr int pencachesize = 8;
struct PenLink {
  PenLink* next;
  PenLink* prev;
};
struct PenNode : PenLink {
  plat::Pen* pen;
  std::int32_t colorkey;  // the pen's colour is the palette entry in its low 16 bits
  int thickness;
  int linestyle;
};
struct PenCache : PenLink {
  PenNode* free;
};
extern PenCache pencache;
extern PenNode pennodes[pencachesize];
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
// the FontCache, a most-recently-used list of the fonts made so far, with the same
// structure and moves as the PenCache: the head's next is the most recently used node,
// its prev the least, unused nodes wait on the free chain.
extern int multx, divx, multy, divy;
inline constexpr int fontcachesize = 8;
struct FontLink {
  FontLink* next;
  FontLink* prev;
};
struct FontNode : FontLink {
  plat::Font* handle;
  int font, direction, width, height;  // the key
};
struct FontCache : FontLink {
  FontNode* free;
};
extern FontCache fontcache;
extern FontNode fontnodes[fontcachesize];
extern plat::Font* currentfont;  // the font last selected into both DCs by the FontCache

// Finds or makes the font of this key and makes it current in both DCs.
void selectfont(int font, int direction, int width, int height);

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

}  // namespace bgi
