// Drivers and modes: the mode table, each driver's name and range of modes, the queries
// of the driver and mode in force (detectgraph, getgraphmode, getmaxmode, getmoderange,
// getmodename, getdrivername), the sizes and colour limits (getmaxx, getmaxy,
// getmaxcolor, getpalettesize) and the aspect ratio.
#include <cstdio>

#include "graphics.h"
#include "window.h"

namespace bgi {

ModeSize modesize(int driver, int mode) {
  switch (driver) {
    case CGA:
      return {mode == 4 ? 640 : 320, 200};
    case MCGA:
      return {mode == 4 || mode == 5 ? 640 : 320, mode == 5 ? 480 : 200};
    case EGA:
    case EGA64:
      return {640, mode == 0 ? 200 : 350};
    case EGAMONO:
      return {640, 350};
    case IBM8514:
      return {mode == 0 ? 640 : 1024, mode == 0 ? 480 : 768};
    case HERCMONO:
      return {720, 348};
    case ATT400:
      return {mode == 4 || mode == 5 ? 640 : 320, mode == 5 ? 400 : 200};
    case VGA:
      // The classic screen's VGA is 640 wide, this library's own window 900.
      return {classicscreen() ? 640 : 900, mode == 0   ? 200
                                           : mode == 1 ? 350
                                           : mode == 2 ? 480
                                                       : 640};
    case PC3270:
      return {720, 350};
    default:
      return {0, 0};
  }
}

namespace {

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

}  // namespace

bool driverhasmode(int driver, int mode) {
  return isdriver(driver) && mode >= drivers[driver].lomode && mode <= drivers[driver].himode;
}

bool takesmode(int mode) {
  if (driverhasmode(lib.opening.driverinforce, mode)) return true;
  return !classicscreen() && mode == lib.opening.modeinforce;
}

}  // namespace bgi

using namespace bgi;

void detectgraph(int* graphdriver, int* graphmode) {
  if (graphdriver != nullptr) *graphdriver = VGA;
  if (graphmode != nullptr) *graphmode = VGAHI;
}

int getgraphmode() {
  if (lib.opening.driverinforce == 0) {
    lib.grapherror = grNoInitGraph;
    return -1;
  }
  return lib.opening.modeinforce;
}

int getmaxmode() {
  if (lib.opening.driverinforce == 0) {
    lib.grapherror = grNoInitGraph;
    return -1;
  }
  return drivers[lib.opening.driverinforce].himode;
}

void getmoderange(int graphdriver, int* lomode, int* himode) {
  const int driver = graphdriver == -1 ? lib.opening.driverinforce : graphdriver;
  const bool known = isdriver(driver);
  if (lomode != nullptr) *lomode = known ? drivers[driver].lomode : -1;
  if (himode != nullptr) *himode = known ? drivers[driver].himode : -1;
}

char* getmodename(int mode_number) {
  static char name[48];
  if (lib.opening.driverinforce == 0 || !takesmode(mode_number)) {
    std::snprintf(name, sizeof name, "Invalid mode");
    return name;
  }
  // The mode in force has the size the program asked for.
  const ModeSize size = mode_number == lib.opening.modeinforce
                            ? ModeSize{lib.opening.requestedwidth, lib.opening.requestedheight}
                            : modesize(lib.opening.driverinforce, mode_number);
  // The colour modes of CGA, MCGA and ATT400 (0 to 3) carry their palette's number.
  const bool palettemode = (lib.opening.driverinforce == CGA || lib.opening.driverinforce == MCGA ||
                            lib.opening.driverinforce == ATT400) &&
                           mode_number >= 0 && mode_number <= 3;
  if (palettemode)
    std::snprintf(name, sizeof name, "%d x %d %s C%d", size.width, size.height,
                  drivers[lib.opening.driverinforce].name, mode_number);
  else
    std::snprintf(name, sizeof name, "%d x %d %s", size.width, size.height,
                  drivers[lib.opening.driverinforce].name);
  return name;
}

char* getdrivername() {
  if (lib.opening.driverinforce == 0) lib.grapherror = grNoInitGraph;
  return drivers[lib.opening.driverinforce].name;
}

int getmaxx() { return lib.opening.requestedwidth - 1; }
int getmaxy() { return lib.opening.requestedheight - 1; }
int getmaxcolor() { return MAXCOLORS; }
int getpalettesize() { return MAXCOLORS + 1; }

void getaspectratio(int* xasp, int* yasp) {
  if (xasp != nullptr) *xasp = lib.opening.xaspect;
  if (yasp != nullptr) *yasp = lib.opening.yaspect;
}

void setaspectratio(int xasp, int yasp) {
  if (xasp <= 0 || yasp <= 0) {
    lib.grapherror = grError;
    return;
  }
  lib.opening.xaspect = xasp;
  lib.opening.yaspect = yasp;
}
