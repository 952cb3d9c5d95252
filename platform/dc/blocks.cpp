// Blocks of pixels through device contexts: a rectangle of a context's pixels read into
// memory, and pixels in memory painted into a context with a raster operation,
// stretched when the sizes differ.
#include "internal.h"
#include "platform/images.h"
#include "raster/raster.h"

namespace plat {

namespace {

bool fail(Error e) {
  set_last_error(e);
  return false;
}

bool block_op(Rop rop, raster::BlockOp& op) {
  switch (rop) {
    case Rop::srccopy:
      op = raster::BlockOp::copy;
      return true;
    case Rop::srcinvert:
      op = raster::BlockOp::invert;
      return true;
    case Rop::srcpaint:
      op = raster::BlockOp::merge;
      return true;
    case Rop::srcand:
      op = raster::BlockOp::mask;
      return true;
    case Rop::notsrccopy:
      op = raster::BlockOp::inverse_copy;
      return true;
  }
  return false;
}

}  // namespace

bool get_di_bits(Dc* dc, int x, int y, int width, int height, void* bits) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  if (bits == nullptr || width < 1 || height < 1) return fail(Error::invalid_argument);
  raster::read_block(target_of(dc), x, y, width, height, bits);
  return true;
}

bool stretch_di_bits(Dc* dc, const WideRect& box, const Rect& clip, const DibPixels& source,
                     const Rect& from, Rop rop) {
  if (dc == nullptr) return fail(Error::invalid_handle);
  raster::BlockOp op;
  if (source.bits == nullptr || !block_op(rop, op)) return fail(Error::invalid_argument);
  const raster::Block block{source.bits, source.width, source.height, source.stride};
  drawn(dc, raster::stretch_block(target_of(dc), box, clip, block, from, op));
  return true;
}

}  // namespace plat
