// Set-up and state: initwindow and closegraph beside initgraph, the steps of closing
// and reopening that they share, the driver and mode queries (detectgraph, the mode
// range and names, setgraphmode and restorecrtmode), getmaxx and getmaxy, the colour
// limits, the aspect ratio, and the graph result with its messages.
#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics.h"
#include "state.h"

namespace bgi {

int driverinforce = 0, modeinforce = -1;
int requestedwidth = 0, requestedheight = 0;
int windownumber = -1;
bool closedbyprogram = false;
bool doublebuffered = false;
bool closeboxends = true;
int xaspect = 10000, yaspect = 10000;

namespace {

constexpr int squareaspect = 10000;
// The largest side initwindow takes, and how far its corner may lie off the screen.
constexpr int largestside = plat::largest_side;
constexpr int farthestcorner = 32767;

// The title and corner of the last window, which setgraphmode opens again.
std::string lasttitle = "Windows BGI";
int lastleft = 0, lasttop = 0;

// Each driver's name and the range of its classic mode numbers.
struct Driver {
  char name[9];
  int lomode, himode;
};
Driver drivers[] = {
    {"", -1, -1},     {"CGA", 0, 4},     {"MCGA", 0, 5},    {"EGA", 0, 1},
    {"EGA64", 0, 1},  {"EGAMONO", 3, 3}, {"IBM8514", 0, 1}, {"HERCMONO", 0, 0},
    {"ATT400", 0, 5}, {"VGA", 0, 2},     {"PC3270", 0, 0},
};
constexpr int drivercount = sizeof drivers / sizeof drivers[0];

bool isdriver(int driver) { return driver >= CGA && driver < drivercount; }

// The mode numbers setgraphmode takes: the driver's range and the mode in force.
bool takesmode(int mode) {
  const Driver& d = drivers[driverinforce];
  return (mode >= d.lomode && mode <= d.himode) || mode == modeinforce;
}

struct Message {
  int code;
  char text[44];
};
Message messages[] = {
    {grOk, "No error"},
    {grNoInitGraph, "(BGI) graphics not installed"},
    {grNotDetected, "Graphics hardware not detected"},
    {grFileNotFound, "Device driver file not found"},
    {grInvalidDriver, "Invalid device driver file"},
    {grNoLoadMem, "Not enough memory to load driver"},
    {grNoScanMem, "Out of memory in scan fill"},
    {grNoFloodMem, "Out of memory in flood fill"},
    {grFontNotFound, "Font file not found"},
    {grNoFontMem, "Not enough memory to load font"},
    {grInvalidMode, "Invalid graphics mode for selected driver"},
    {grError, "Graphics error"},
    {grIOerror, "Graphics I/O error"},
    {grInvalidFont, "Invalid font file"},
    {grInvalidFontNum, "Invalid font number"},
    {grInvalidDeviceNum, "Invalid device number"},
    {grInvalidVersion, "Invalid version number"},
};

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

}  // namespace bgi

using namespace bgi;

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

void detectgraph(int* graphdriver, int* graphmode) {
  if (graphdriver != nullptr) *graphdriver = VGA;
  if (graphmode != nullptr) *graphmode = VGAHI;
}

int graphresult() {
  const int code = grapherror;
  grapherror = grOk;
  return code;
}

char* grapherrormsg(int errorcode) {
  for (Message& m : messages)
    if (m.code == errorcode) return m.text;
  static char unknown[40];
  std::snprintf(unknown, sizeof unknown, "Unknown graphics error %d", errorcode);
  return unknown;
}

int getgraphmode() {
  if (driverinforce == 0) {
    grapherror = grNoInitGraph;
    return -1;
  }
  return modeinforce;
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

int getmaxmode() {
  if (driverinforce == 0) {
    grapherror = grNoInitGraph;
    return -1;
  }
  return drivers[driverinforce].himode;
}

void getmoderange(int graphdriver, int* lomode, int* himode) {
  const int driver = graphdriver == -1 ? driverinforce : graphdriver;
  const bool known = isdriver(driver);
  if (lomode != nullptr) *lomode = known ? drivers[driver].lomode : -1;
  if (himode != nullptr) *himode = known ? drivers[driver].himode : -1;
}

char* getmodename(int mode_number) {
  static char name[48];
  if (driverinforce == 0 || !takesmode(mode_number)) {
    std::snprintf(name, sizeof name, "Invalid mode");
    return name;
  }
  // The mode in force has the size the program asked for.
  const ModeSize size = mode_number == modeinforce ? ModeSize{requestedwidth, requestedheight}
                                                   : modesize(driverinforce, mode_number);
  // The colour modes of CGA, MCGA and ATT400 (0 to 3) carry their palette's number.
  const bool palettemode =
      (driverinforce == CGA || driverinforce == MCGA || driverinforce == ATT400) &&
      mode_number >= 0 && mode_number <= 3;
  if (palettemode)
    std::snprintf(name, sizeof name, "%d x %d %s C%d", size.width, size.height,
                  drivers[driverinforce].name, mode_number);
  else
    std::snprintf(name, sizeof name, "%d x %d %s", size.width, size.height,
                  drivers[driverinforce].name);
  return name;
}

char* getdrivername() {
  if (driverinforce == 0) grapherror = grNoInitGraph;
  return drivers[driverinforce].name;
}

void restorecrtmode() {
  if (plat::is_window(window)) closebyprogram();
}

int getmaxx() { return requestedwidth - 1; }
int getmaxy() { return requestedheight - 1; }
int getmaxcolor() { return MAXCOLORS; }
int getpalettesize() { return MAXCOLORS + 1; }

void getaspectratio(int* xasp, int* yasp) {
  if (xasp != nullptr) *xasp = xaspect;
  if (yasp != nullptr) *yasp = yaspect;
}

void setaspectratio(int xasp, int yasp) {
  if (xasp <= 0 || yasp <= 0) {
    grapherror = grError;
    return;
  }
  xaspect = xasp;
  yaspect = yasp;
}
