// Device contexts: the window's (from begin_paint) and compatible memory contexts with
// a bitmap selected, their state (objects, colours, alignment, palette) and the
// figures drawn through them.
//
// These stand in for the drawing interface's calls of the same meaning:
//   begin_paint   BeginPaint      end_paint        EndPaint
//   create_compatible_dc  CreateCompatibleDC     delete_dc   DeleteDC
//   select_object SelectObject    bit_blt          BitBlt
//   get_device_caps GetDeviceCaps set_text_color   SetTextColor
//   set_bk_color  SetBkColor      set_text_align   SetTextAlign
//   set_bk_mode   SetBkMode
//   select_palette SelectPalette  realize_palette  RealizePalette
//   update_colors UpdateColors    fill_rect        FillRect
//   set_viewport_org SetViewportOrgEx          intersect_clip_rect IntersectClipRect
//   reset_clip    SelectClipRgn with no region set_rop2        SetROP2
#pragma once

#include <cstdint>

#include "platform/objects.h"
#include "platform/types.h"

namespace plat {

struct PaintRecord {
  Dc* dc = nullptr;
  bool erase = false;
  Rect paint;  // the area that needed painting
};

// Makes the window's device context (it draws into the window's surface) and marks
// the update region valid. The context lasts until end_paint.
Dc* begin_paint(Window* window, PaintRecord& record);
bool end_paint(Window* window, const PaintRecord& record);

// A memory context like `dc`; it draws into the bitmap selected into it.
Dc* create_compatible_dc(Dc* dc);
bool delete_dc(Dc* dc);
// A bitmap in the context's pixel format: 32 bits, 0x00RRGGBB.
Bitmap* create_compatible_bitmap(Dc* dc, int width, int height);

// Returns the object of the same kind that the context held before, or nullptr on
// failure (a bitmap already held by another context, a bitmap in a window context).
// The one-pixel bitmap that a memory context starts with is held by any number of
// them: selecting it back always gives the context's own bitmap free.
Object* select_object(Dc* dc, Object* object);

// Raster operations (values as the window system has them): how a source pixel s meets
// the target pixel d. bit_blt takes srccopy alone; stretch_di_bits (images.h) all five.
enum class Rop : std::uint32_t {
  srccopy = 0x00CC0020,     // s
  srcinvert = 0x00660046,   // d xor s
  srcpaint = 0x00EE0086,    // d or s
  srcand = 0x008800C6,      // d and s
  notsrccopy = 0x00330008,  // not s
};
// Copies the part of the w by h block that lies inside both source and target. The
// target position is logical (moved by the target's origin, clipped to its clip
// rectangle); the source position is a pixel of the source's bitmap or surface, as the
// source's origin and clip only concern what is drawn into it.
bool bit_blt(Dc* target, int x, int y, int width, int height, Dc* source, int sx, int sy,
             Rop rop = Rop::srccopy);

// Echoes. A figure that goes into a memory context and, the same, into a window
// context (a page and the window that shows it) need be drawn only once while the
// window's surface shows the memory context's bitmap one to one: since a block copy of
// the whole client area from the same position of that bitmap (a repaint), the window
// has not been exposed, resized or minimised, nothing has been drawn into the window,
// and nothing into the bitmap but echoed figures. begin_echo tells whether it does; if
// so, what is drawn into `memory` until end_echo counts as drawn into `window` as
// well: the surface is brought up to date from those areas of the bitmap at each
// present (at every get and peek, and from a drawing call when 16 ms have passed since
// the last present, as for strokes drawn into the window) and before anything else
// draws into the surface or the bitmap or reads them. If not, nothing echoes and the
// caller draws the figure into the window itself. The caller keeps the two contexts'
// state alike (objects, colours, palette, origin, clip and mix mode), so that the
// window's own figure would be the very same pixels.
bool begin_echo(Dc* window, Dc* memory);
void end_echo();

enum class DeviceCap { horz_res = 8, vert_res = 10, bits_pixel = 12 };
int get_device_caps(Dc* dc, DeviceCap cap);

// Each returns the previous value (invalid_colour on failure).
Colour set_text_color(Dc* dc, Colour colour);
Colour set_bk_color(Dc* dc, Colour colour);
inline constexpr Colour invalid_colour = 0xFFFFFFFFu;

// Whether text out paints the string's box in the background colour behind the
// glyphs (opaque, the default) or paints only the glyphs' own pixels, leaving what lies
// beneath (transparent); values as the window system has them. It concerns text of
// every kind of font alone: pattern brushes paint both colours whatever the mode.
// set_bk_mode returns the previous mode (invalid on failure: a null context or a mode
// that is neither).
enum class BkMode { invalid = 0, transparent = 1, opaque = 2 };
BkMode set_bk_mode(Dc* dc, BkMode mode);

// Text alignment flags (values as the window system has them). set_text_align returns
// the previous flags (invalid_text_align on failure).
inline constexpr unsigned ta_left = 0, ta_right = 2, ta_center = 6;
inline constexpr unsigned ta_top = 0, ta_bottom = 8, ta_baseline = 24;
inline constexpr unsigned invalid_text_align = 0xFFFFFFFFu;
unsigned set_text_align(Dc* dc, unsigned flags);

Palette* select_palette(Dc* dc, Palette* palette, bool force_background);
unsigned realize_palette(Dc* dc);
bool update_colors(Dc* dc);

// Fills columns left..right-1 and rows top..bottom-1 (nothing when right <= left or
// bottom <= top) with the brush.
bool fill_rect(Dc* dc, const Rect& rect, Brush* brush);

// ---- origin, clipping and the mix mode
//
// Every figure, fill, pixel, text and block copy into a context takes logical
// coordinates: logical (x, y) is device pixel (x + origin x, y + origin y). A context
// starts with origin (0, 0) and no clip rectangle (it draws wherever its pixels are);
// with one, nothing is drawn outside it.

// Sets the origin (device coordinates); `previous`, when given, receives the old one.
bool set_viewport_org(Dc* dc, int x, int y, Point* previous = nullptr);

// The kind of clip a context has after a clip call (values as the window system has
// them): none left to draw in, or one rectangle.
enum class ClipKind { invalid = 0, empty = 1, rectangle = 2 };

// Narrows the clip to its intersection with `rect` (logical coordinates at the current
// origin, right and bottom exclusive); without a clip yet, `rect` becomes the clip.
ClipKind intersect_clip_rect(Dc* dc, const Rect& rect);

// Removes the clip rectangle: the context draws wherever its pixels are again.
bool reset_clip(Dc* dc);

// How a pen's pixels (polylines, arcs, ellipse outlines) and a figure's inside meet the
// pixels beneath: set to the colour, or exclusive-ored with it (the 24 bits of the
// colour; drawing the same figure twice restores what was there). Fills, set pixel,
// text and block copies always set. Returns the previous mode (invalid on failure).
enum class Rop2 { invalid = 0, xor_pen = 7, copy_pen = 13 };
Rop2 set_rop2(Dc* dc, Rop2 mode);

// The pixel a colour reference gives in this context (palette-index colours through
// the context's selected palette).
std::uint32_t resolve_colour(Dc* dc, Colour colour);

// Whether fill_rect with this brush into the bitmap this memory context holds writes
// pixel value 0 everywhere, which a new bitmap holds already (a solid or uniform brush
// whose colour gives 0 there, its palette entry kept or not).
bool fills_with_zero(Dc* dc, Brush* brush);

}  // namespace plat
