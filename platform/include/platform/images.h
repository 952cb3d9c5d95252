// Images: blocks of pixels read out of a device context and painted into one (with a
// raster operation, stretched when the sizes differ), and image files read into and
// written from bitmaps.
//
// These stand in for the drawing interface's calls of the same meaning:
//   get_di_bits      GetDIBits (the rows of a rectangle of the context's pixels)
//   stretch_di_bits  StretchDIBits (32-bit top-down pixels, nearest-pixel stretching)
//   load_image       LoadImageA with LR_LOADFROMFILE (also PNG, JPEG and GIF files)
//   save_image       the picture objects' save to a file (BMP or PNG)
// Coordinates are device pixels of the context's bitmap or window surface.
#pragma once

#include <cstdint>

#include "platform/dc.h"
#include "platform/objects.h"
#include "platform/types.h"

namespace plat {

// Writes the width by height pixels at (x, y) of what the context draws into to `bits`
// (0x00RRGGBB, rows of `width` pixels one after the other, no alignment needed);
// pixels outside it come out 0. Fails for a null context or bits, or a side below 1.
bool get_di_bits(Dc* dc, int x, int y, int width, int height, void* bits);

// Pixels in memory that stretch_di_bits paints: `stride` pixels (0x00RRGGBB, only the
// low 24 bits count) per row, top-down; no alignment needed.
struct DibPixels {
  const void* bits = nullptr;
  int width = 0, height = 0, stride = 0;
};

// Paints the part `from` of `source` (which must lie inside it) stretched over `box` of
// the context, only inside `clip` and what the context draws into: each pixel of the
// box takes the source pixel its centre maps to, combined with the pixel beneath by
// `rop` (any of the five), in 24 bits. The context's pen, brush and colours are not
// used. Fails for a null context or bits, or a rop outside the five.
bool stretch_di_bits(Dc* dc, const WideRect& box, const Rect& clip, const DibPixels& source,
                     const Rect& from, Rop rop);

// Reads a BMP, PNG, JPEG or GIF file (a GIF's first frame) into a new 32-bit bitmap of
// its size; an alpha channel is left out. Fails with file_not_found when the file
// cannot be opened, bad_format when it holds no such image, out_of_memory.
Bitmap* load_image(const char* path);

enum class ImageFormat { bmp, png };
// Writes a 32-bit bitmap to `path` as a 24-bit BMP or PNG file, whole or not at all: a
// regular file is written beside the path and renamed over it once complete, so that
// on failure no part of it is left and a file that stood there is untouched. Fails
// with invalid_handle for a missing or 1-bit bitmap, write_fault when the file cannot
// be written (its folder must be writable), out_of_memory.
bool save_image(const char* path, const Bitmap* bitmap, ImageFormat format);

}  // namespace plat
