// The viewport: setviewport, getviewsettings and clearviewport. It is kept in both DCs
// as their origin and clip rectangle, so that every figure, text and image operation
// is placed and clipped by it; what covers the whole page or window (repaints,
// cleardevice) takes it out for a while.
#include <climits>

#include "graphics.h"
#include "platform/draw.h"
#include "state.h"

namespace bgi {

Viewport viewport;

namespace {

// Whether the DCs hold a viewport now (suspendviewport takes it out for a while).
bool viewportapplied = false;

void unplace(plat::Dc* dc) {
  plat::set_viewport_org(dc, 0, 0);
  plat::reset_clip(dc);
}

}  // namespace

void applyviewport(plat::Dc* dc) {
  if (dc == nullptr) return;
  if (!viewport.set) {
    unplace(dc);
    return;
  }
  plat::set_viewport_org(dc, viewport.left, viewport.top);
  plat::reset_clip(dc);
  if (viewport.clip) {
    const plat::Rect inside{0, 0, viewport.right - viewport.left + 1,
                            viewport.bottom - viewport.top + 1};
    plat::intersect_clip_rect(dc, inside);
  }
}

void suspendviewport() {
  if (!viewportapplied) return;
  applyboth(unplace);
  viewportapplied = false;
}

void resumeviewport() {
  if (viewportapplied || !viewport.set) return;
  applyboth(applyviewport);
  viewportapplied = true;
}

void linesdefaults() {
  linepattern = 0xFFFF;
  writemode = COPY_PUT;
  cpx = cpy = 0;
  // The DCs are touched only when a viewport was set.
  if (viewport.set) {
    viewport = Viewport{};
    if (viewportapplied) applyboth(unplace);
    viewportapplied = false;
  }
}

// The page's point of (x, y), relative to the viewport; false when it lies beyond int,
// where no page reaches (INT_MAX to the right of a viewport's origin).
bool pagepoint(int x, int y, int& px, int& py) {
  const long long wx = static_cast<long long>(viewport.left) + x;
  const long long wy = static_cast<long long>(viewport.top) + y;
  if (wx > INT_MAX || wy > INT_MAX) return false;
  px = static_cast<int>(wx);
  py = static_cast<int>(wy);
  return true;
}

}  // namespace bgi

using namespace bgi;

void setviewport(int left, int top, int right, int bottom, int clip) {
  if (window == nullptr) {
    grapherror = grNoInitGraph;
    return;
  }
  if (left < 0 || top < 0 || left > right || top > bottom || right >= windowwidth ||
      bottom >= windowheight) {
    grapherror = grError;
    return;
  }
  viewport = Viewport{left, top, right, bottom, clip != 0, true};
  applyboth(applyviewport);
  viewportapplied = true;
  cpx = cpy = 0;
}

void getviewsettings(struct viewporttype* settings) {
  if (settings == nullptr) return;
  if (viewport.set) {
    *settings = viewporttype{viewport.left, viewport.top, viewport.right, viewport.bottom,
                             viewport.clip ? 1 : 0};
  } else {
    *settings = viewporttype{0, 0, windowwidth - 1, windowheight - 1, 1};
  }
}

void clearviewport() {
  cpx = cpy = 0;
  if (!viewport.set) {
    cleardevice();
    return;
  }
  const plat::Rect inside{0, 0, viewport.right - viewport.left + 1,
                          viewport.bottom - viewport.top + 1};
  drawboth([&](plat::Dc* dc) { plat::fill_rect(dc, inside, backgroundbrush); });
}
