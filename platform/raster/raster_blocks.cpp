// The rasterizer's blocks of pixels in memory: reading a block out of a bitmap, and
// painting one into a bitmap, stretched or not, with the five ways a block's pixel
// meets the pixel beneath it.
#include <algorithm>
#include <cstring>

#include "raster/raster.h"

namespace plat::raster {

namespace {

constexpr std::uint32_t colour_bits = 0x00FFFFFFu;
constexpr std::int64_t max_scaled_side = std::int64_t{1} << 28;

std::uint32_t load(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <BlockOp op>
std::uint32_t combine(std::uint32_t d, std::uint32_t s) {
  s &= colour_bits;
  if constexpr (op == BlockOp::copy) return s;
  if constexpr (op == BlockOp::invert) return (d ^ s) & colour_bits;
  if constexpr (op == BlockOp::merge) return (d | s) & colour_bits;
  if constexpr (op == BlockOp::mask) return d & s;
  if constexpr (op == BlockOp::inverse_copy) return ~s & colour_bits;
}

// How pixels meet in a target of direct colours: in colours.
template <BlockOp op>
struct InColours {
  explicit InColours(const Target&) {}
  std::uint32_t operator()(std::uint32_t d, std::uint32_t s) const { return combine<op>(d, s); }
};

// How they meet in an indexed target: a block pixel of one of its indices in index
// space, with an indexed pixel beneath (or alone, for copy and inverse_copy); any other
// in colours.
template <BlockOp op>
struct InIndices {
  explicit InIndices(const Target& t)
      : pixels(t.index_pixels), last(static_cast<unsigned>(t.index_count - 1)) {}
  std::uint32_t operator()(std::uint32_t d, std::uint32_t s) const {
    if (has_index(s) && index_of(s) <= last) {
      const unsigned si = index_of(s);
      if constexpr (op == BlockOp::copy) return pixels[si];
      if constexpr (op == BlockOp::inverse_copy) return pixels[~si & last];
      if (has_index(d)) {
        const unsigned di = index_of(d);
        if constexpr (op == BlockOp::invert) return pixels[(di ^ si) & last];
        if constexpr (op == BlockOp::merge) return pixels[(di | si) & last];
        if constexpr (op == BlockOp::mask) return pixels[(di & si) & last];
      }
    }
    return combine<op>(d, s);
  }
  const std::uint32_t* pixels;
  unsigned last;  // the largest index (index_count is a power of two)
};

// `count` target pixels from as many source pixels in a row (a block of the same size:
// a straight run, vectorised by the compiler when it is a function of its own; a block
// in memory never overlaps the bitmap it is painted into).
template <typename Combine>
[[gnu::noinline]] void paint_run(std::uint32_t* __restrict out, const unsigned char* __restrict in,
                                 int count, Combine combine_pixels) {
  for (int i = 0; i < count; ++i) out[i] = combine_pixels(out[i], load(in + 4 * i));
}

// One target row, columns x0..x1-1, each from the source column its centre maps to.
template <typename Combine>
void paint_stretched(std::uint32_t* row, int x0, int x1, const unsigned char* source_row,
                     std::int64_t box_left, std::int64_t box_w, std::int64_t from_left,
                     std::int64_t from_w, Combine combine_pixels) {
  for (int x = x0; x < x1; ++x) {
    const std::int64_t sx = from_left + (2 * (x - box_left) + 1) * from_w / (2 * box_w);
    row[x] = combine_pixels(row[x], load(source_row + sx * 4));
  }
}

template <typename Combine>
void paint(const Target& target, const Rect& area, const WideRect& box, const Block& source,
           const Rect& from) {
  const Combine combine_pixels(target);
  const std::int64_t box_w = box.right - box.left, box_h = box.bottom - box.top;
  const std::int64_t from_w = from.right - from.left, from_h = from.bottom - from.top;
  const bool same_size = box_w == from_w && box_h == from_h;
  const auto* bytes = static_cast<const unsigned char*>(source.pixels);
  const std::int64_t source_stride = static_cast<std::int64_t>(source.stride) * 4;
  for (int y = area.top; y < area.bottom; ++y) {
    const std::int64_t dy = y - box.top;
    const std::int64_t sy = from.top + (same_size ? dy : (2 * dy + 1) * from_h / (2 * box_h));
    const unsigned char* source_row = bytes + sy * source_stride;
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
    if (same_size)
      paint_run(row + area.left, source_row + (area.left + from.left - box.left) * 4,
                area.right - area.left, combine_pixels);
    else
      paint_stretched(row, area.left, area.right, source_row, box.left, box_w, from.left, from_w,
                      combine_pixels);
  }
}

template <BlockOp op>
void paint_with(const Target& target, const Rect& area, const WideRect& box, const Block& source,
                const Rect& from) {
  if (target.indexed())
    paint<InIndices<op>>(target, area, box, source, from);
  else
    paint<InColours<op>>(target, area, box, source, from);
}

}  // namespace

void read_block(const Target& source, int x, int y, int width, int height, void* out) {
  if (width <= 0 || height <= 0 || out == nullptr) return;
  auto* bytes = static_cast<unsigned char*>(out);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  // The columns of the block that lie inside the source (none when it is empty).
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, source.width);
  for (int r = 0; r < height; ++r) {
    unsigned char* line = bytes + static_cast<std::size_t>(r) * row_bytes;
    const std::int64_t sy = std::int64_t{y} + r;
    if (source.empty() || sy < 0 || sy >= source.height || x0 >= x1) {
      std::memset(line, 0, row_bytes);
      continue;
    }
    const std::size_t before = static_cast<std::size_t>(x0 - x) * 4;
    const std::size_t inside = static_cast<std::size_t>(x1 - x0) * 4;
    std::memset(line, 0, before);
    std::memcpy(line + before, source.pixels + sy * source.stride + x0, inside);
    std::memset(line + before + inside, 0, row_bytes - before - inside);
  }
}

Rect stretch_block(const Target& target, const WideRect& box, const Rect& clip, const Block& source,
                   const Rect& from, BlockOp op) {
  if (target.empty() || source.empty()) return {};
  if (from.left < 0 || from.top < 0 || from.right > source.width || from.bottom > source.height ||
      from.left >= from.right || from.top >= from.bottom)
    return {};
  const std::int64_t box_w = box.right - box.left, box_h = box.bottom - box.top;
  if (box_w <= 0 || box_h <= 0) return {};
  const bool scaled = box_w != from.right - from.left || box_h != from.bottom - from.top;
  if (scaled && (source.width > max_scaled_side || source.height > max_scaled_side)) return {};
  // The visible part of the box: inside the clip and the target.
  const std::int64_t left = std::max<std::int64_t>({box.left, clip.left, 0});
  const std::int64_t top = std::max<std::int64_t>({box.top, clip.top, 0});
  const std::int64_t right = std::min<std::int64_t>({box.right, clip.right, target.width});
  const std::int64_t bottom = std::min<std::int64_t>({box.bottom, clip.bottom, target.height});
  if (left >= right || top >= bottom) return {};
  const Rect area{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                  static_cast<int>(bottom)};
  switch (op) {
    case BlockOp::copy:
      paint_with<BlockOp::copy>(target, area, box, source, from);
      break;
    case BlockOp::invert:
      paint_with<BlockOp::invert>(target, area, box, source, from);
      break;
    case BlockOp::merge:
      paint_with<BlockOp::merge>(target, area, box, source, from);
      break;
    case BlockOp::mask:
      paint_with<BlockOp::mask>(target, area, box, source, from);
      break;
    case BlockOp::inverse_copy:
      paint_with<BlockOp::inverse_copy>(target, area, box, source, from);
      break;
  }
  return area;
}

}  // namespace plat::raster
