// The window's steps that the other topics use: the drawing-target rule (drawboth,
// applyboth), the steps of opening a window that initgraph, initwindow and
// setgraphmode share, the mode table, and the window procedure with its paint and
// destruction steps.
#pragma once

#include <cstdint>

#include "library.h"
#include "platform/platform.h"

namespace bgi {

// The drawing-target rule: a figure is drawn into the page DC, then the window DC
// while the window shows the active page; nothing is drawn while either is missing.
// While the window's surface still holds the page as the last repaint put it there,
// the figure drawn into the page echoes into the window (the platform brings the
// window up to date from the page): the two DCs hold the same state, so the window's
// own figure would be the very same pixels. On the classic screen the window's surface
// holds colours and the page their palette entries, so an exclusive-or would differ:
// there the figure is drawn into the page alone and the window repainted from it (once
// for a figure of many strokes: RepaintOnce below).
void repaintfrompage();
template <typename Draw>
void drawboth(Draw&& draw) {
  plat::Dc* const pagedc = lib.cur->window.pagedc;
  plat::Dc* const windowdc = lib.cur->window.windowdc;
  if (pagedc == nullptr || windowdc == nullptr) return;
  if (lib.cur->pages.activepage != lib.cur->pages.visualpage) {
    draw(pagedc);
  } else if (plat::begin_echo(windowdc, pagedc)) {
    draw(pagedc);
    plat::end_echo();
  } else if (classicscreen()) {
    draw(pagedc);
    if (lib.cur->window.repaintsheld > 0)
      lib.cur->window.repaintdue = true;
    else
      repaintfrompage();
  } else {
    draw(pagedc);
    draw(windowdc);
  }
}

// While a figure of many strokes is drawn on the classic screen (a thick line's
// parallel lines), the window is repainted from the page once, after the last stroke,
// rather than after each: a scope of this held across the strokes.
class RepaintOnce {
 public:
  RepaintOnce() { ++lib.cur->window.repaintsheld; }
  ~RepaintOnce() {
    if (--lib.cur->window.repaintsheld > 0 || !lib.cur->window.repaintdue) return;
    lib.cur->window.repaintdue = false;
    if (lib.cur->window.pagedc != nullptr && lib.cur->window.windowdc != nullptr) repaintfrompage();
  }
  RepaintOnce(const RepaintOnce&) = delete;
  RepaintOnce& operator=(const RepaintOnce&) = delete;
};

// Device-context state goes to the window DC first, then the page DC.
template <typename Apply>
void applyboth(Apply&& apply) {
  if (lib.cur->window.windowdc != nullptr) apply(lib.cur->window.windowdc);
  if (lib.cur->window.pagedc != nullptr) apply(lib.cur->window.pagedc);
}

// The profile of a window opened the way that asks for `asked`: that one, unless
// BGI_PROFILE names one for the whole program.
Profile openingprofile(Profile asked);

// The mode table's client size of a driver and mode in the profile in force (the
// classic screen's sizes, or this library's own, whose VGA is 900 wide); 0 by 0 for a
// driver outside 1..10.
struct ModeSize {
  int width, height;
};
ModeSize modesize(int driver, int mode);
// Whether a driver (1..10) has this mode in its range.
bool driverhasmode(int driver, int mode);
// The mode numbers setgraphmode takes: the driver's range, and in this library's own
// window the mode in force too.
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

// ---- several windows (window_current.cpp)

// The slot that holds window `w`, or nullptr (a window being made is not yet in one).
WindowSlot* slotof(plat::Window* w);
// Whether a slot's window is open.
bool slotopen(const WindowSlot& slot);
// The program's current window becomes the one of `slot` (the platform is told when it
// is open).
void choose(WindowSlot* slot);
// Whether a window other than the one of `slot` is open.
bool otherwindowopen(const WindowSlot& slot);
// The current window has closed (or is closing: `closing`): the one opened last of
// those still open becomes current; with none open the current window stays the
// closed one.
void chooseanotherwindow(const WindowSlot* closing = nullptr);
// The slot that a window opened by initwindow goes into: the current one when its
// window is closed, else one whose window is closed; nullptr when every slot holds an
// open window.
WindowSlot* freeslot();
// The slot of the open window of this number, or nullptr.
WindowSlot* slotnumbered(int number);

// While the window procedure handles a message, the window's slot is lib.cur; when
// the outermost message is done, the program's chosen one is again.
struct MessageSlot {
  explicit MessageSlot(plat::Window* w);
  ~MessageSlot();
  MessageSlot(const MessageSlot&) = delete;
  MessageSlot& operator=(const MessageSlot&) = delete;
  WindowSlot* previous;
};

// The window procedure of the library's window class.
std::intptr_t windowproc(plat::Window* w, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam);
// Its steps for a paint (the first one makes the device contexts and the page) and for
// the window's destruction (they go).
void paintmessage(plat::Window* w);
void destroymessage();

}  // namespace bgi
