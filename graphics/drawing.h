// The drawing steps that the other topics use: the PenCache's select, the line style's
// pattern, the viewport in the device contexts, and the points of curves.
#pragma once

#include <cstdint>

#include "library.h"
#include "platform/platform.h"

namespace bgi {

// ---- pens (drawing_pens.cpp)

// Makes the pen of this colour key, the current thickness and this style and pattern
// current in both DCs: a solid pen for the solid pattern, a user-style pen for any
// other; false (grNoLoadMem) when the pen cannot be made.
bool selectstyledpen(std::int32_t colorkey, int style, unsigned pattern);
// The same with a width of its own.
bool selectstyledpen(std::int32_t colorkey, int style, unsigned pattern, int width);
// The same with the line style and pattern in force.
bool selectpen(std::int32_t colorkey);
// The same with a solid line style, for curves (arcs, circles, ellipses), which keep
// the thickness but not the style.
bool selectcurvepen(std::int32_t colorkey);

// ---- lines (drawing_lines.cpp)

// The 16-bit pattern of the current line style: bit 15 is the first pixel of a line.
unsigned linestylepattern();
// The end of a one-step segment from `p`, which sets the pixel p alone (a segment sets
// its first point and not its last): p moved one pixel along x.
plat::Point stepbeyond(plat::Point p);
// Draws the polyline with the current pen in the write mode, in one platform call so
// that the pattern runs on and XOR changes each pixel once (the styled and XOR case
// of drawpoly); with `lastpoint`, its last point too, as the step that follows.
void drawstyledpoly(int numpoints, const int* polypoints, bool lastpoint = false);
// The classic screen's lines (drawing_classic_lines.cpp): the polyline through the points
// with both ends of every line drawn (its last point too, unless it closes on its
// first), thick as parallel 1-pixel lines; with the pen, the pattern and the write mode
// in force (false when the pen cannot be made).
bool drawclassicpoly(int numpoints, const int* polypoints);

// ---- curves (drawing_curves.cpp)

inline constexpr double degrees = 0.017453292519943295;  // radians per degree

// The offset from the centre to where the ray at `angle` degrees meets the ellipse of
// radii a (x) and b (y), each cut toward zero.
struct PointOffset {
  long long dx, dy;
};
PointOffset ellipsepoint(int angle, double a, double b);
// The box of a curve of radii rx, ry about (cx, cy) in the profile in force. In this
// library's own window: x - rx .. x + rx by y - ry .. y + ry, half open, as the
// platform's ellipses lie in their box. On the classic screen the curve is symmetric
// about its centre pixel: the box holds the columns x - rx .. x + rx (a negative
// radius taken as its size), grown by half the width of a thick pen so that the pen
// lies across the path.
plat::WideRect curvebox(long long cx, long long cy, long long rx, long long ry);
// How much of a curve from `stangle` counter-clockwise to `endangle` the classic screen
// draws: none (the same angle), a part less or more than half a turn, or the whole (a
// turn or more). Ends that are one pixel make a short part none and a long one whole.
enum class Sweep { none, short_part, long_part, whole };
Sweep sweepof(int stangle, int endangle);
// The sweep of a curve whose ends are these pixels.
Sweep sweepto(Sweep sweep, plat::WidePoint start, plat::WidePoint end);
// A point as the selected pen draws it (a one-step segment); nothing for a point beyond
// the int range.
bool drawpoint(plat::Dc* dc, plat::WidePoint p);
// Keeps where an arc, ellipse, pieslice or sector was drawn, for getarccoords.
void recordarc(int x, int y, long long xstart, long long ystart, long long xend, long long yend);

// ---- the viewport (drawing_viewport.cpp)

// The viewport's origin and clip put into a device context (nothing, that is origin
// (0, 0) and no clip, while no viewport is set); for a DC that becomes a drawing target.
void applyviewport(plat::Dc* dc);
// Both DCs at origin (0, 0) with no clip (the whole page and window), only while a
// viewport is set, and back.
void suspendviewport();
void resumeviewport();
// Runs `draw` with the DCs in device coordinates: for what covers the whole page or
// window whatever the viewport (repaints, cleardevice).
template <typename Draw>
void withoutviewport(Draw&& draw) {
  suspendviewport();
  draw();
  resumeviewport();
}
// graphdefaults' step: no viewport any more (the DCs are touched only when one was set).
void removeviewport();
// The page's point of (x, y), relative to the viewport; false when it lies beyond int,
// where no page reaches (INT_MAX to the right of a viewport's origin).
bool pagepoint(int x, int y, int& px, int& py);

}  // namespace bgi
