// Opening and closing the window: initgraph with its mode table, initwindow, the steps
// of opening that they and setgraphmode share, the drawing defaults that every opening
// resets, and closegraph and restorecrtmode, which close the window as the program's
// own act.
#include <algorithm>
#include <string>

#include "graphics.h"
#include "state.h"

namespace bgi {

int drawcolor = 0, fillpattern = 0, fillcolor = 0, dctextcolor = 0;
int linestyle = 0, thickness = 0;
int font = 0, direction = 0, charsize = 0, horiz = 0, vert = 0;
int textalignstate = 0;

int driverinforce = 0, modeinforce = -1;
int requestedwidth = 0, requestedheight = 0;
int windownumber = -1;
bool closedbyprogram = false;
bool doublebuffered = false;
bool closeboxends = true;
bool firstpaintfailed = false;

namespace {

constexpr const char* classname = "BGIlibrary";
constexpr const char* windowtitle = "Windows BGI";
bool classregistered = false;
int nextwindownumber = 0;

// The largest side initwindow takes, and how far its corner may lie off the screen.
constexpr int largestside = plat::largest_side;
constexpr int farthestcorner = 32767;

// The title and corner of the last window, which setgraphmode opens again.
std::string lasttitle = "Windows BGI";
int lastleft = 0, lasttop = 0;

// The mode table applied to the caller's variables: DETECT (or a driver outside 1..10)
// rewrites them to VGA, VGAHI; the window size is the table's for them.
void applymodetable(int* graphdriver, int* graphmode) {
  if (*graphdriver < CGA || *graphdriver > PC3270) {
    *graphdriver = VGA;
    *graphmode = VGAHI;
  }
  const ModeSize size = modesize(*graphdriver, *graphmode);
  windowwidth = size.width;
  windowheight = size.height;
}

// The window's outer side for a client side: the frame added in a wider type, the
// client side taken within 1..largest_side first.
int outerside(int side, int frame) {
  return static_cast<int>(std::clamp<long long>(side, 1, plat::largest_side) + frame);
}

// An opening that cannot go on leaves no window (an open one has closed already): the
// graph result says why, grNoLoadMem when memory ran out, else grNotDetected.
bool openingfailed(plat::Error why) {
  lasterror = static_cast<unsigned>(why);
  grapherror = why == plat::Error::out_of_memory ? grNoLoadMem : grNotDetected;
  window = nullptr;
  closedbyprogram = false;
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
    if (!plat::is_window(window)) break;
  }
  if (quit) plat::post_quit_message(0);
}

// Closes the window that is open, as the program's own act.
void closebyprogram() {
  if (windownumber < 0) return;  // no window was ever opened
  closedbyprogram = true;
  if (plat::is_window(window)) plat::destroy_window(window);
}

// The steps of initgraph for the driver in force and this mode, with the last
// window's title and corner.
void reopen(int mode) {
  if (!beginopening()) return;
  const ModeSize size = mode == modeinforce ? ModeSize{requestedwidth, requestedheight}
                                            : modesize(driverinforce, mode);
  windowwidth = size.width;
  windowheight = size.height;
  graphdefaults();
  recordopening(driverinforce, mode, nullptr, lastleft, lasttop);
  openwindow(lasttitle.c_str(), lastleft, lasttop, mode == 3);
}

}  // namespace

void closebeforeopening() {
  if (!plat::is_window(window)) return;
  takequeuedinput();
  closebyprogram();
}

bool beginopening() {
  closebeforeopening();
  lasterror = 0;
  if (!classregistered) {
    if (!plat::register_class({.proc = windowproc, .class_name = classname}))
      return openingfailed(plat::last_error());
    classregistered = true;
  }
  if (!colourfirstcall() || !colourbuildpalette()) return openingfailed(plat::Error::out_of_memory);
  return true;
}

void recordopening(int driver, int mode, const char* title, int left, int top) {
  if (title != nullptr) lasttitle = title;
  lastleft = left;
  lasttop = top;
  driverinforce = driver;
  modeinforce = mode;
  requestedwidth = windowwidth;
  requestedheight = windowheight;
  xaspect = yaspect = squareaspect;
  closedbyprogram = false;
}

bool openwindow(const char* title, int left, int top, bool maximised) {
  window =
      plat::create_window(classname, title, left, top, outerside(windowwidth, plat::frame_width),
                          outerside(windowheight, plat::frame_height));
  if (window == nullptr) {
    const plat::Error why = plat::last_error();
    colourrelease();
    return openingfailed(why);
  }
  firstpaintfailed = false;
  plat::show_window(window, maximised ? plat::Show::maximised : plat::Show::normal);
  plat::update_window(window);
  if (firstpaintfailed) {
    // A window without its contexts and pages is no window: it goes, with what its
    // first paint made and the palette, posting no quit request.
    closedbyprogram = true;
    plat::destroy_window(window);
    return openingfailed(plat::Error::out_of_memory);
  }
  grapherror = grOk;
  windownumber = nextwindownumber++;
  return true;
}

}  // namespace bgi

using namespace bgi;

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver, int width, int height) {
  (void)pathtodriver;
  if (!beginopening()) return;
  applymodetable(graphdriver, graphmode);
  graphdefaults();
  if (width != 0) windowwidth = std::clamp(width, 1, plat::largest_side);
  if (height != 0) windowheight = std::clamp(height, 1, plat::largest_side);
  recordopening(*graphdriver, *graphmode, windowtitle, 0, 0);
  doublebuffered = false;
  closeboxends = true;
  extendedkeys = false;  // plain keys, as the classic interface gives them
  openwindow(windowtitle, 0, 0, *graphmode == 3);
}

void graphdefaults() {
  drawcolor = WHITE;
  fillpattern = SOLID_FILL;
  fillcolor = WHITE;
  dctextcolor = WHITE;
  linestyle = SOLID_LINE;
  thickness = NORM_WIDTH;
  font = DEFAULT_FONT;
  direction = HORIZ_DIR;
  charsize = 1;
  horiz = LEFT_TEXT;
  vert = TOP_TEXT;
  textalignstate = 0;
  colourdefaults();
  linesdefaults();
}

int initwindow(int width, int height, const char* title, int left, int top, bool dbflag,
               bool closeflag) {
  if (width < 1 || height < 1 || width > largestside || height > largestside) {
    grapherror = grError;
    return -1;
  }
  if (!beginopening()) return -1;
  windowwidth = width;
  windowheight = height;
  graphdefaults();
  recordopening(VGA, VGAHI, title != nullptr ? title : "Windows BGI",
                std::clamp(left, -farthestcorner, farthestcorner),
                std::clamp(top, -farthestcorner, farthestcorner));
  doublebuffered = dbflag;
  closeboxends = closeflag;
  extendedkeys = true;
  if (!openwindow(lasttitle.c_str(), lastleft, lasttop, false)) return -1;
  return windownumber;
}

void closegraph(int which) {
  if (which != ALL_WINDOWS && which != windownumber) {
    grapherror = grInvalidDeviceNum;
    return;
  }
  closebyprogram();
}

void setgraphmode(int mode) {
  if (driverinforce == 0) {
    grapherror = grNoInitGraph;
    return;
  }
  if (!takesmode(mode)) {
    grapherror = grInvalidMode;
    return;
  }
  reopen(mode);
}

void restorecrtmode() {
  if (plat::is_window(window)) closebyprogram();
}
