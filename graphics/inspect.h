// Read access to the library's state for the tests, the benchmarks and the fuzzers, and
// for nothing else (no program's library holds it): the parts of the library object
// (library.h) as they stand, the internal steps that tests call on their own, and a few
// narrow setters for state that no operation of graphics.h sets the way a case needs.
// A test sets up its cases through graphics.h and looks here at what it checks.
#pragma once

#include <cstdint>

#include "library.h"
#include "platform/platform.h"

namespace bgi::inspect {

// ---- the parts of the library object

const WindowState& window();    // the window, its device contexts and the page
const OpeningState& opening();  // what the last opening asked for, the window's options
const DrawingState& drawing();  // the line state, the current position, the PenCache,
                                // the viewport
const ColourState& colour();    // the colours in force, the palette block and palette,
                                // the brushes
const TextState& text();        // the text settings and user factors, the FontCache
const PagesState& pages();      // the four pages
const InputState& input();      // the KeyBuffer, extended keys, delay's timer
const MouseState& mouse();      // the mouse state and the classic mouse's queues

// ---- the internal steps that tests call

// The offset from the centre to where the ray at `angle` degrees meets the ellipse of
// radii a (x) and b (y), each cut toward zero: the ends of ellipse and sector.
struct Offset {
  long long dx, dy;
};
Offset ellipsepoint(int angle, double a, double b);
// Before text: the drawing colour becomes the DCs' text colour (when it is not already).
void applytextcolor();
// Whether getch gives a key without a character as 0 and then its scan code.
bool extendedkeyson();
// Colour values: whether one is a true colour, the value as the library keeps it, its
// colour reference, a pen's colour key and the colour of a key.
bool istruecolour(int c);
int colourvalue(int c);
plat::Colour colourref(int c);
std::int32_t colourkey(int c);
plat::Colour keycolour(std::int32_t key);

// ---- narrow setters

// Extended keys as initwindow (on) or initgraph (off) leaves them, and BGI_KEYS as the
// program's start would have read it.
void setextendedkeys(bool on);
void setkeyssetting(KeysSetting setting);
// BGI_PROFILE as the program's start would have read it.
void setprofilesetting(ProfileSetting setting);
// The user size factors as they stand, unchecked (setusercharsize takes only positive
// ones).
void setuserfactors(int multx, int divx, int multy, int divy);

}  // namespace bgi::inspect
