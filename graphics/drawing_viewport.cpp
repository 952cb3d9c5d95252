// The viewport: setviewport, getviewsettings and clearviewport. It is kept in both DCs
// as their origin and clip rectangle, so that every figure, text and image operation
// is placed and clipped by it; what covers the whole page or window (repaints,
// cleardevice) takes it out for a while.
#include <climits>

#include "drawing.h"
#include "graphics.h"
#include "platform/draw.h"
#include "window.h"

namespace bgi {

namespace {

void unplace(plat::Dc* dc) {
  plat::set_viewport_org(dc, 0, 0);
  plat::reset_clip(dc);
}

}  // namespace

void applyviewport(plat::Dc* dc) {
  if (dc == nullptr) return;
  const Viewport& viewport = lib.cur->drawing.viewport;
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
  if (!lib.cur->drawing.viewportapplied) return;
  applyboth(unplace);
  lib.cur->drawing.viewportapplied = false;
}

void resumeviewport() {
  if (lib.cur->drawing.viewportapplied || !lib.cur->drawing.viewport.set) return;
  applyboth(applyviewport);
  lib.cur->drawing.viewportapplied = true;
}

void removeviewport() {
  // The DCs are touched only when a viewport was set.
  if (!lib.cur->drawing.viewport.set) return;
  lib.cur->drawing.viewport = Viewport{};
  if (lib.cur->drawing.viewportapplied) applyboth(unplace);
  lib.cur->drawing.viewportapplied = false;
}

// The page's point of (x, y), relative to the viewport; false when it lies beyond int,
// where no page reaches (INT_MAX to the right of a viewport's origin).
bool pagepoint(int x, int y, int& px, int& py) {
  const long long wx = static_cast<long long>(lib.cur->drawing.viewport.left) + x;
  const long long wy = static_cast<long long>(lib.cur->drawing.viewport.top) + y;
  if (wx > INT_MAX || wy > INT_MAX) return false;
  px = static_cast<int>(wx);
  py = static_cast<int>(wy);
  return true;
}

}  // namespace bgi

using namespace bgi;

void setviewport(int left, int top, int right, int bottom, int clip) {
  if (lib.cur->window.window == nullptr) {
    lib.grapherror = grNoInitGraph;
    return;
  }
  if (left < 0 || top < 0 || left > right || top > bottom || right >= lib.cur->window.windowwidth ||
      bottom >= lib.cur->window.windowheight) {
    lib.grapherror = grError;
    return;
  }
  lib.cur->drawing.viewport = Viewport{left, top, right, bottom, clip != 0, true};
  applyboth(applyviewport);
  lib.cur->drawing.viewportapplied = true;
  lib.cur->drawing.cpx = lib.cur->drawing.cpy = 0;
}

void getviewsettings(struct viewporttype* settings) {
  if (settings == nullptr) return;
  const Viewport& viewport = lib.cur->drawing.viewport;
  if (viewport.set) {
    *settings = viewporttype{viewport.left, viewport.top, viewport.right, viewport.bottom,
                             viewport.clip ? 1 : 0};
  } else {
    *settings =
        viewporttype{0, 0, lib.cur->window.windowwidth - 1, lib.cur->window.windowheight - 1, 1};
  }
}

void clearviewport() {
  lib.cur->drawing.cpx = lib.cur->drawing.cpy = 0;
  const Viewport& viewport = lib.cur->drawing.viewport;
  if (!viewport.set) {
    cleardevice();
    return;
  }
  const plat::Rect inside{0, 0, viewport.right - viewport.left + 1,
                          viewport.bottom - viewport.top + 1};
  drawboth([&](plat::Dc* dc) { plat::fill_rect(dc, inside, lib.cur->colour.backgroundbrush); });
}
