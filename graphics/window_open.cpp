// Opening and closing the window: initgraph (five arguments, or the classic three that
// open the classic screen) with its mode table, initwindow, the steps of opening that
// they and setgraphmode share, the drawing defaults that every opening resets, and
// closegraph and restorecrtmode, which close the window as the program's own act.
#include <algorithm>
#include <cstring>

#include "colour.h"
#include "drawing.h"
#include "graphics.h"
#include "window.h"

namespace bgi {

namespace {

constexpr const char* classname = "BGIlibrary";
constexpr const char* windowtitle = "Windows BGI";

// The largest side initwindow takes, and how far its corner may lie off the screen.
constexpr int largestside = plat::largest_side;
constexpr int farthestcorner = 32767;

// The title of the last window, which setgraphmode opens again, and a new one kept
// (copied) in its place.
const char* lasttitle() {
  const OpeningState& opening = lib.opening;
  return opening.longtitle != nullptr ? opening.longtitle : opening.shorttitle;
}
void keeptitle(const char* title) {
  OpeningState& opening = lib.opening;
  const std::size_t size = std::strlen(title) + 1;
  char* kept = nullptr;
  if (size > sizeof opening.shorttitle) {
    kept = new char[size];
    std::memcpy(kept, title, size);
  } else {
    std::memmove(opening.shorttitle, title, size);
  }
  delete[] opening.longtitle;
  opening.longtitle = kept;
}

// Whether the classic screen has the caller's driver and mode: DETECT (whatever the
// mode), or a driver 1..10 with a mode of its range. If not, the graph result and the
// caller's driver variable give grInvalidDriver or grInvalidMode, and nothing opens.
bool classicmode(int* graphdriver, const int* graphmode) {
  if (*graphdriver == DETECT || driverhasmode(*graphdriver, *graphmode)) return true;
  const bool known = *graphdriver >= CGA && *graphdriver <= PC3270;
  lib.grapherror = known ? grInvalidMode : grInvalidDriver;
  *graphdriver = lib.grapherror;
  return false;
}

// The mode table applied to the caller's variables: DETECT (or a driver outside 1..10)
// rewrites them to VGA, VGAHI; the window size is the table's for them.
void applymodetable(int* graphdriver, int* graphmode) {
  if (*graphdriver < CGA || *graphdriver > PC3270) {
    *graphdriver = VGA;
    *graphmode = VGAHI;
  }
  const ModeSize size = modesize(*graphdriver, *graphmode);
  lib.window.windowwidth = size.width;
  lib.window.windowheight = size.height;
}

// The window's outer side for a client side: the frame added in a wider type, the
// client side taken within 1..largest_side first.
int outerside(int side, int frame) {
  return static_cast<int>(std::clamp<long long>(side, 1, plat::largest_side) + frame);
}

// An opening that cannot go on leaves no window (an open one has closed already): the
// graph result says why, grNoLoadMem when memory ran out, else grNotDetected.
bool openingfailed(plat::Error why) {
  lib.window.lasterror = static_cast<unsigned>(why);
  lib.grapherror = why == plat::Error::out_of_memory ? grNoLoadMem : grNotDetected;
  lib.window.window = nullptr;
  lib.opening.closedbyprogram = false;
  return false;
}

// Dispatches what is queued for the window about to close, so that the keys typed and
// the clicks made in it reach the KeyBuffer and the mouse state. A quit request taken
// on the way (the user closed the window meanwhile) stays pending.
void takequeuedinput() {
  bool quit = false;
  plat::Message m;
  while (plat::peek_message(m, plat::Remove::yes)) {
    if (m.id == plat::msg::quit) {
      quit = true;
      continue;
    }
    plat::translate_message(m);
    plat::dispatch_message(m);
    if (!plat::is_window(lib.window.window)) break;
  }
  if (quit) plat::post_quit_message(0);
}

// Closes the window that is open, as the program's own act.
void closebyprogram() {
  if (lib.opening.windownumber < 0) return;  // no window was ever opened
  lib.opening.closedbyprogram = true;
  if (plat::is_window(lib.window.window)) plat::destroy_window(lib.window.window);
}

// The steps of initgraph for the driver in force and this mode, with the last
// window's title and corner.
void reopen(int mode) {
  if (!beginopening()) return;
  const ModeSize size = mode == lib.opening.modeinforce
                            ? ModeSize{lib.opening.requestedwidth, lib.opening.requestedheight}
                            : modesize(lib.opening.driverinforce, mode);
  lib.window.windowwidth = size.width;
  lib.window.windowheight = size.height;
  graphdefaults();
  recordopening(lib.opening.driverinforce, mode, nullptr, lib.opening.lastleft,
                lib.opening.lasttop);
  openwindow(lasttitle(), lib.opening.lastleft, lib.opening.lasttop, !classicscreen() && mode == 3);
}

// The steps of initgraph, in the profile that the way it was called asks for: the
// classic screen has only the modes of its drivers and opens no window maximised.
void opengraph(int* graphdriver, int* graphmode, int width, int height, Profile asked) {
  const Profile profile = openingprofile(asked);
  if (profile == Profile::classic && !classicmode(graphdriver, graphmode)) return;
  lib.opening.profile = profile;
  if (!beginopening()) return;
  applymodetable(graphdriver, graphmode);
  graphdefaults();
  if (width != 0) lib.window.windowwidth = std::clamp(width, 1, plat::largest_side);
  if (height != 0) lib.window.windowheight = std::clamp(height, 1, plat::largest_side);
  recordopening(*graphdriver, *graphmode, windowtitle, 0, 0);
  lib.opening.doublebuffered = false;
  lib.opening.closeboxends = true;
  // Plain keys, as the classic interface gave them in a window; the classic screen
  // gives the keys without a character as 0 and their scan code.
  lib.input.extendedkeys = classicscreen();
  openwindow(windowtitle, 0, 0, !classicscreen() && *graphmode == 3);
}

}  // namespace

void closebeforeopening() {
  if (!plat::is_window(lib.window.window)) return;
  takequeuedinput();
  closebyprogram();
}

bool beginopening() {
  closebeforeopening();
  lib.window.lasterror = 0;
  if (!lib.window.classregistered) {
    if (!plat::register_class({.proc = windowproc, .class_name = classname}))
      return openingfailed(plat::last_error());
    lib.window.classregistered = true;
  }
  if (!colourfirstcall() || !colourbuildpalette()) return openingfailed(plat::Error::out_of_memory);
  return true;
}

void recordopening(int driver, int mode, const char* title, int left, int top) {
  if (title != nullptr) keeptitle(title);
  lib.opening.lastleft = left;
  lib.opening.lasttop = top;
  lib.opening.driverinforce = driver;
  lib.opening.modeinforce = mode;
  lib.opening.requestedwidth = lib.window.windowwidth;
  lib.opening.requestedheight = lib.window.windowheight;
  lib.opening.xaspect = lib.opening.yaspect = squareaspect;
  lib.opening.closedbyprogram = false;
}

bool openwindow(const char* title, int left, int top, bool maximised) {
  lib.window.window = plat::create_window(classname, title, left, top,
                                          outerside(lib.window.windowwidth, plat::frame_width),
                                          outerside(lib.window.windowheight, plat::frame_height));
  if (lib.window.window == nullptr) {
    const plat::Error why = plat::last_error();
    colourrelease();
    return openingfailed(why);
  }
  lib.window.firstpaintfailed = false;
  plat::show_window(lib.window.window, maximised ? plat::Show::maximised : plat::Show::normal);
  plat::update_window(lib.window.window);
  if (lib.window.firstpaintfailed) {
    // A window without its contexts and pages is no window: it goes, with what its
    // first paint made and the palette, posting no quit request.
    lib.opening.closedbyprogram = true;
    plat::destroy_window(lib.window.window);
    return openingfailed(plat::Error::out_of_memory);
  }
  lib.grapherror = grOk;
  lib.opening.windownumber = lib.opening.nextwindownumber++;
  return true;
}

}  // namespace bgi

using namespace bgi;

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver, int width, int height) {
  (void)pathtodriver;
  opengraph(graphdriver, graphmode, width, height, Profile::window);
}

void initgraph3(int* graphdriver, int* graphmode, const char* pathtodriver) {
  (void)pathtodriver;
  opengraph(graphdriver, graphmode, 0, 0, Profile::classic);
}

void graphdefaults() {
  lib.colour.defaults();
  lib.drawing.defaults();
  lib.text.defaults();
  restorecolours();
  removeviewport();
}

int initwindow(int width, int height, const char* title, int left, int top, bool dbflag,
               bool closeflag) {
  if (width < 1 || height < 1 || width > largestside || height > largestside) {
    lib.grapherror = grError;
    return -1;
  }
  lib.opening.profile = openingprofile(Profile::window);
  if (!beginopening()) return -1;
  lib.window.windowwidth = width;
  lib.window.windowheight = height;
  graphdefaults();
  recordopening(VGA, VGAHI, title != nullptr ? title : "Windows BGI",
                std::clamp(left, -farthestcorner, farthestcorner),
                std::clamp(top, -farthestcorner, farthestcorner));
  lib.opening.doublebuffered = dbflag;
  lib.opening.closeboxends = closeflag;
  lib.input.extendedkeys = true;
  if (!openwindow(lasttitle(), lib.opening.lastleft, lib.opening.lasttop, false)) return -1;
  return lib.opening.windownumber;
}

void closegraph(int which) {
  if (which != ALL_WINDOWS && which != lib.opening.windownumber) {
    lib.grapherror = grInvalidDeviceNum;
    return;
  }
  closebyprogram();
}

void setgraphmode(int mode) {
  if (lib.opening.driverinforce == 0) {
    lib.grapherror = grNoInitGraph;
    return;
  }
  if (!takesmode(mode)) {
    lib.grapherror = grInvalidMode;
    return;
  }
  reopen(mode);
}

void restorecrtmode() {
  if (plat::is_window(lib.window.window)) closebyprogram();
}
