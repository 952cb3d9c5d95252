// Figures drawn through device contexts: polyline, arc, ellipse and set pixel. Each
// takes its colours from the context (the selected pen and brush, the text and
// background colours for pattern brushes), resolved through the context's palette,
// and its mix mode; takes logical coordinates (moved by the context's origin, clipped
// to its clip rectangle: see dc.h); and follows the rasterizer's pixel rules.
//
// These stand in for the drawing interface's calls of the same meaning:
//   polyline   Polyline      arc        Arc
//   ellipse    Ellipse       set_pixel  SetPixel
#pragma once

#include "platform/types.h"

namespace plat {

// The open polyline through `count` points with the selected pen; the last point is
// not drawn by a 1-pixel pen. A user-style pen's pattern runs on along the whole
// polyline, starting afresh at each call. Fails for a null context or points, or a negative count.
bool polyline(Dc* dc, const Point* points, int count);

// The outline of the ellipse inside `box` (corners in any order), with the selected
// pen, from the ray through `start` counter-clockwise up to the ray through `end`;
// equal rays give the whole outline.
bool arc(Dc* dc, const WideRect& box, WidePoint start, WidePoint end);
bool arc(Dc* dc, int left, int top, int right, int bottom, int xstart, int ystart, int xend,
         int yend);

// The ellipse inside `box`: its outline with the selected pen, its inside with the
// selected brush.
bool ellipse(Dc* dc, const WideRect& box);
bool ellipse(Dc* dc, int left, int top, int right, int bottom);

// Sets one pixel; returns the pixel value written (0x00RRGGBB), or invalid_colour when
// the point lies outside the context's bitmap or clip rectangle, or the context is null.
Colour set_pixel(Dc* dc, int x, int y, Colour colour);

}  // namespace plat
