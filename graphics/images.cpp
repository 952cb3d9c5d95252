// Images: imagesize, getimage and putimage with their buffer (a width and a height,
// then the pixels), and readimagefile and writeimagefile for BMP, PNG, JPEG and GIF
// files. Coordinates are relative to the viewport; what is drawn keeps to the viewport
// when it clips, and reads and writes go to the active page.
#include "platform/images.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "graphics.h"
#include "window.h"

namespace bgi {

namespace {

// The buffer of getimage and putimage: two 32-bit ints, the width and the height in
// pixels, then width * height 32-bit pixels (0x00RRGGBB), row by row from the top.
constexpr long long headerbytes = 2 * sizeof(std::int32_t);

// The bytes of the buffer for an image of w by h pixels; 0 when they do not fit in an
// unsigned.
unsigned buffersize(long long w, long long h) {
  if (w < 1 || h < 1 || w > UINT_MAX || h > UINT_MAX) return 0;
  // Compared before multiplying: two sides near UINT_MAX have more pixels than a
  // long long holds.
  if (w > (static_cast<long long>(UINT_MAX) - headerbytes) / 4 / h) return 0;
  return static_cast<unsigned>(headerbytes + 4 * w * h);
}

// A rectangle given by two corners in any order, both included, in device pixels: the
// corners are relative to the viewport.
struct Box {
  long long left, top, right, bottom;  // right and bottom excluded
  long long width() const { return right - left; }
  long long height() const { return bottom - top; }
};
Box devicebox(int x1, int y1, int x2, int y2) {
  const long long dx = lib.cur->drawing.viewport.left, dy = lib.cur->drawing.viewport.top;
  return Box{std::min(x1, x2) + dx, std::min(y1, y2) + dy, std::max(x1, x2) + 1LL + dx,
             std::max(y1, y2) + 1LL + dy};
}

// Where drawing may reach: the viewport when it clips, else anywhere (the page and the
// window clip by themselves).
plat::Rect drawingclip() {
  const Viewport& viewport = lib.cur->drawing.viewport;
  if (!viewport.clip) return plat::Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  return plat::Rect{viewport.left, viewport.top, viewport.right + 1, viewport.bottom + 1};
}

// Paints pixels into the active page (and the window while it shows that page).
void paintblock(const Box& box, const plat::DibPixels& pixels, plat::Rop rop) {
  const plat::WideRect target{box.left, box.top, box.right, box.bottom};
  const plat::Rect clip = drawingclip();
  const plat::Rect from{0, 0, pixels.width, pixels.height};
  drawboth([&](plat::Dc* dc) { plat::stretch_di_bits(dc, target, clip, pixels, from, rop); });
}

bool toraster(int op, plat::Rop& rop) {
  switch (op) {
    case COPY_PUT:
      rop = plat::Rop::srccopy;
      return true;
    case XOR_PUT:
      rop = plat::Rop::srcinvert;
      return true;
    case OR_PUT:
      rop = plat::Rop::srcpaint;
      return true;
    case AND_PUT:
      rop = plat::Rop::srcand;
      return true;
    case NOT_PUT:
      rop = plat::Rop::notsrccopy;
      return true;
  }
  return false;
}

bool endswithpng(const char* name) {
  const std::size_t n = std::strlen(name);
  if (n < 4) return false;
  const char* ext = name + n - 4;
  return ext[0] == '.' && (ext[1] | 0x20) == 'p' && (ext[2] | 0x20) == 'n' &&
         (ext[3] | 0x20) == 'g';
}

}  // namespace

}  // namespace bgi

using namespace bgi;

unsigned imagesize(int left, int top, int right, int bottom) {
  const Box box = devicebox(left, top, right, bottom);
  const unsigned size = buffersize(box.width(), box.height());
  if (size == 0) lib.grapherror = grError;
  return size;
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  const Box box = devicebox(left, top, right, bottom);
  const unsigned size = buffersize(box.width(), box.height());
  if (bitmap == nullptr || size == 0) {
    lib.grapherror = grError;
    return;
  }
  const std::int32_t header[2] = {static_cast<std::int32_t>(box.width()),
                                  static_cast<std::int32_t>(box.height())};
  auto* bytes = static_cast<unsigned char*>(bitmap);
  std::memcpy(bytes, header, sizeof header);
  unsigned char* pixels = bytes + headerbytes;
  // A block that starts beyond the int range lies wholly outside the page: black.
  if (lib.cur->window.pagedc == nullptr || box.left > INT_MAX || box.top > INT_MAX ||
      box.left < INT_MIN || box.top < INT_MIN) {
    std::memset(pixels, 0, size - headerbytes);
    return;
  }
  plat::get_di_bits(lib.cur->window.pagedc, static_cast<int>(box.left), static_cast<int>(box.top),
                    header[0], header[1], pixels);
}

void putimage(int left, int top, const void* bitmap, int op) {
  plat::Rop rop;
  if (bitmap == nullptr || !toraster(op, rop)) {
    lib.grapherror = grError;
    return;
  }
  std::int32_t header[2];
  std::memcpy(header, bitmap, sizeof header);
  if (buffersize(header[0], header[1]) == 0) {
    lib.grapherror = grError;
    return;
  }
  const long long x = left + static_cast<long long>(lib.cur->drawing.viewport.left);
  const long long y = top + static_cast<long long>(lib.cur->drawing.viewport.top);
  const plat::DibPixels pixels{static_cast<const unsigned char*>(bitmap) + headerbytes, header[0],
                               header[1], header[0]};
  paintblock(Box{x, y, x + header[0], y + header[1]}, pixels, rop);
}

void readimagefile(const char* filename, int left, int top, int right, int bottom) {
  if (lib.cur->window.pagedc == nullptr || lib.cur->window.windowdc == nullptr) {
    lib.grapherror = grNoInitGraph;
    return;
  }
  plat::Bitmap* image = plat::load_image(filename);
  if (image == nullptr) {
    switch (plat::last_error()) {
      case plat::Error::out_of_memory:
        lib.grapherror = grNoLoadMem;
        break;
      case plat::Error::bad_format:
        lib.grapherror = grError;
        break;
      default:
        lib.grapherror = grFileNotFound;
        break;
    }
    return;
  }
  const plat::DibPixels pixels{image->pixels.data(), image->width, image->height, image->width};
  paintblock(devicebox(left, top, right, bottom), pixels, plat::Rop::srccopy);
  plat::delete_object(image);
}

void writeimagefile(const char* filename, int left, int top, int right, int bottom) {
  if (lib.cur->window.pagedc == nullptr) {
    lib.grapherror = grNoInitGraph;
    return;
  }
  // The rectangle as far as it lies on the page.
  Box box = devicebox(left, top, right, bottom);
  box.left = std::max(box.left, 0LL);
  box.top = std::max(box.top, 0LL);
  box.right = std::min<long long>(box.right, lib.cur->window.pagebitmap->width);
  box.bottom = std::min<long long>(box.bottom, lib.cur->window.pagebitmap->height);
  if (filename == nullptr || box.width() < 1 || box.height() < 1) {
    lib.grapherror = filename == nullptr ? grIOerror : grError;
    return;
  }
  const int w = static_cast<int>(box.width()), h = static_cast<int>(box.height());
  plat::Bitmap* image = plat::create_bitmap(w, h, 1, 32, nullptr);
  if (image == nullptr) {
    lib.grapherror = grNoLoadMem;
    return;
  }
  plat::get_di_bits(lib.cur->window.pagedc, static_cast<int>(box.left), static_cast<int>(box.top),
                    w, h, image->pixels.data());
  const plat::ImageFormat format =
      endswithpng(filename) ? plat::ImageFormat::png : plat::ImageFormat::bmp;
  if (!plat::save_image(filename, image, format))
    lib.grapherror = plat::last_error() == plat::Error::out_of_memory ? grNoLoadMem : grIOerror;
  plat::delete_object(image);
}
