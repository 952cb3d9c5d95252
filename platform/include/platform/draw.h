// Figures drawn through device contexts: polyline, arc, ellipse and set pixel; pie,
// polygon, flood fill to a border colour, and the reading of a pixel. Each
// takes its colours from the context (the selected pen and brush, the text and
// background colours for pattern brushes), resolved through the context's palette,
// and its mix mode; takes logical coordinates (moved by the context's origin, clipped
// to its clip rectangle: see dc.h); and follows the rasterizer's pixel rules.
//
// These stand in for the drawing interface's calls of the same meaning:
//   polyline   Polyline      arc        Arc
//   ellipse    Ellipse       set_pixel  SetPixel
//   pie        Pie           polygon    Polygon (alternate fill mode)
//   ext_flood_fill  ExtFloodFill (fill to a border)    get_pixel  GetPixel
// and get_pixel_colour, which reads a pixel's palette entry back as a palette device
// holds it.
#pragma once

#include "platform/types.h"

namespace plat {

// The open polyline through `count` points with the selected pen; the last point is
// not drawn by a 1-pixel pen. A user-style pen's pattern runs on along the whole
// polyline, starting afresh at each call. Fails for a null context or points, or a negative count.
bool polyline(Dc* dc, const Point* points, int count);

// The outline of the ellipse inside `box` (corners in any order), with the selected
// pen, from the ray through `start` counter-clockwise up to the ray through `end`;
// equal rays give the whole outline. With `pixels` ends, start and end are pixels of
// the arc, joined to the outline (the rasterizer's rule).
bool arc(Dc* dc, const WideRect& box, WidePoint start, WidePoint end, ArcEnds ends = ArcEnds::rays);
bool arc(Dc* dc, int left, int top, int right, int bottom, int xstart, int ystart, int xend,
         int yend);

// The ellipse inside `box`: its outline with the selected pen, its inside with the
// selected brush.
bool ellipse(Dc* dc, const WideRect& box);
bool ellipse(Dc* dc, int left, int top, int right, int bottom);

// Sets one pixel; returns the pixel value written (0x00RRGGBB), or invalid_colour when
// the point lies outside the context's bitmap or clip rectangle, or the context is null.
Colour set_pixel(Dc* dc, int x, int y, Colour colour);

// The pie of the ellipse inside `box` (corners in any order) from the ray through
// `start` counter-clockwise up to the ray through `end`: the arc and the two radii with
// the selected pen, the inside with the selected brush; equal rays give the whole
// ellipse and one radius. With `pixels` ends, the radii end at the start and end
// pixels, joined to the outline.
bool pie(Dc* dc, const WideRect& box, WidePoint start, WidePoint end, ArcEnds ends = ArcEnds::rays);

// The polygon through `count` points, closed back to the first: its outline with the
// selected pen, its inside with the selected brush by the fill mode. Fails for a null
// context or points, a negative count, or (out_of_memory) no memory for a polygon of
// many points.
enum class FillMode { alternate = 1 };
bool polygon(Dc* dc, const Point* points, int count, FillMode mode = FillMode::alternate);

// Fills with the selected brush the 4-connected area around (x, y) of the pixels whose
// colour is not `colour` (a border fill), inside the bitmap and, when `within` is given,
// inside that rectangle too, as inside a clip rectangle. A start on the border colour
// or outside fills nothing. Fails (out_of_memory) when the search needs more than
// flood_fill_pending runs waiting at once (what it filled until then stays) or finds no
// memory (nothing is filled).
enum class FloodType { border = 0 };
inline constexpr int flood_fill_pending = 1 << 14;
bool ext_flood_fill(Dc* dc, int x, int y, Colour colour, FloodType type = FloodType::border,
                    const Rect* within = nullptr);

// The pixel value at (x, y), 0x00RRGGBB; invalid_colour for a point outside the
// context's bitmap or a null context.
Colour get_pixel(Dc* dc, int x, int y);

// The colour reference the pixel at (x, y) was drawn in: in a bitmap bound to a palette
// (bind_palette, objects.h), palette_index(entry) for a pixel drawn in one of the bound
// entries; otherwise its direct colour, 0x00RRGGBB. invalid_colour as for get_pixel.
Colour get_pixel_colour(Dc* dc, int x, int y);

}  // namespace plat
