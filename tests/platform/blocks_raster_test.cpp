// The rasterizer's blocks of pixels as pixel maps: a block painted with each of the five
// operations (on 24 bits, whatever the source's top byte holds), clipped to the target
// and to a clip rectangle, stretched up and down by the nearest pixel, from a part of
// its source and from boxes far outside the int range; and a block read out of a
// bitmap, black beyond it, into memory of any alignment.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pixel_maps.h"
#include "raster/raster.h"

namespace {

using plat::Rect;
using plat::WideRect;
using plat::raster::Block;
using plat::raster::BlockOp;
using plat::raster::Target;
using support::pixel_maps::Lines;
using support::pixel_maps::pixel_of;

constexpr std::uint32_t margin = 0x123456;

// The pixels of a map, `extra` more columns in each row holding `fill`.
std::vector<std::uint32_t> pixels_of(const Lines& map, int extra, std::uint32_t fill,
                                     std::uint32_t top_byte = 0) {
  std::vector<std::uint32_t> pixels;
  for (const std::string& row : map) {
    for (char c : row) pixels.push_back(pixel_of(c, margin) | top_byte);
    pixels.insert(pixels.end(), static_cast<std::size_t>(extra), fill);
  }
  return pixels;
}

Lines map_of(const std::vector<std::uint32_t>& pixels, int width, int stride, int height) {
  return support::pixel_maps::map_of(pixels.data(), stride, 0, 0, width, height);
}

struct StretchCase {
  const char* name;
  Lines before;  // the target, with two columns of margin right of each row
  WideRect box;
  Rect clip;
  Lines source;  // its pixels carry 0xAB in the top byte, which must not count
  Rect from;
  BlockOp op;
  Lines after;
  Rect area;  // what the call reports as written
};

constexpr Rect anywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

// clang-format off
const StretchCase stretch_cases[] = {
    {"copy, clipped at the target's top left", {"....", "...."}, {-1, -1, 3, 1}, anywhere,
     {"RGBW", "YCM."}, {0, 0, 4, 2}, BlockOp::copy,
     {"CM..", "...."}, {0, 0, 3, 1}},
    {"copy, clipped at its right and bottom", {"...", "..."}, {1, 1, 5, 3}, anywhere,
     {"RGBW", "YCM."}, {0, 0, 4, 2}, BlockOp::copy,
     {"...", ".RG"}, {1, 1, 3, 2}},
    {"copy inside the clip rectangle alone", {"....", "...."}, {0, 0, 4, 2}, {1, 0, 3, 1},
     {"RGBW", "YCM."}, {0, 0, 4, 2}, BlockOp::copy,
     {".GB.", "...."}, {1, 0, 3, 1}},
    {"invert: d xor s", {"YYCR", "BCMW"}, {0, 0, 4, 2}, anywhere,
     {"RBYC", "W.GM"}, {0, 0, 4, 2}, BlockOp::invert,
     {"GWMW", "YCWG"}, {0, 0, 4, 2}},
    {"merge: d or s", {"YYCR", "BCMW"}, {0, 0, 4, 2}, anywhere,
     {"RBYC", "W.GM"}, {0, 0, 4, 2}, BlockOp::merge,
     {"YWWW", "WCWW"}, {0, 0, 4, 2}},
    {"mask: d and s", {"YYCR", "BCMW"}, {0, 0, 4, 2}, anywhere,
     {"RBYC", "W.GM"}, {0, 0, 4, 2}, BlockOp::mask,
     {"R.G.", "B..M"}, {0, 0, 4, 2}},
    {"inverse copy: not s", {"YYCR", "BCMW"}, {0, 0, 4, 2}, anywhere,
     {"RBYC", "W.GM"}, {0, 0, 4, 2}, BlockOp::inverse_copy,
     {"CYBR", ".WMG"}, {0, 0, 4, 2}},
    {"stretched to twice the size", {".....", ".....", "....."}, {0, 0, 4, 2}, anywhere,
     {"RB"}, {0, 0, 2, 1}, BlockOp::copy,
     {"RRBB.", "RRBB.", "....."}, {0, 0, 4, 2}},
    {"shrunk: each pixel takes the one its centre falls on", {"...", "..."}, {0, 0, 2, 1},
     anywhere, {"RGBW", "YCM."}, {0, 0, 4, 2}, BlockOp::copy,
     {"C..", "..."}, {0, 0, 2, 1}},
    {"from a part of the source", {"...", "...", "..."}, {1, 1, 3, 3}, anywhere,
     {"RGBW", "YCM."}, {1, 0, 3, 2}, BlockOp::copy,
     {"...", ".GB", ".CM"}, {1, 1, 3, 3}},
    {"a box far beyond the int range, stretched", {"....", "...."},
     {-(1LL << 32), 0, 1LL << 32, 1}, anywhere, {"RB"}, {0, 0, 2, 1}, BlockOp::copy,
     {"BBBB", "...."}, {0, 0, 4, 1}},
    {"a part outside the source draws nothing", {"..", ".."}, {0, 0, 2, 2}, anywhere,
     {"RG"}, {1, 0, 3, 1}, BlockOp::copy, {"..", ".."}, {}},
    {"an empty box draws nothing", {"..", ".."}, {1, 0, 1, 2}, anywhere,
     {"RG"}, {0, 0, 2, 1}, BlockOp::copy, {"..", ".."}, {}},
};
// clang-format on

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class StretchBlock : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchBlock, PaintsTheBlockAsItsMapSays) {
  const StretchCase& c = GetParam();
  const int width = static_cast<int>(c.before[0].size()),
            height = static_cast<int>(c.before.size());
  std::vector<std::uint32_t> target = pixels_of(c.before, 2, margin);
  const int source_width = static_cast<int>(c.source[0].size());
  const std::vector<std::uint32_t> source = pixels_of(c.source, 1, margin, 0xAB000000u);
  const Rect area = plat::raster::stretch_block(
      Target{target.data(), width, height, width + 2}, c.box, c.clip,
      Block{source.data(), source_width, static_cast<int>(c.source.size()), source_width + 1},
      c.from, c.op);
  EXPECT_EQ(map_of(target, width, width + 2, height), c.after);
  for (int y = 0; y < height; ++y)
    for (int x = width; x < width + 2; ++x)
      EXPECT_EQ(target[y * (width + 2) + x], margin) << "written past row " << y;
  EXPECT_EQ(area.left, c.area.left);
  EXPECT_EQ(area.top, c.area.top);
  EXPECT_EQ(area.right, c.area.right);
  EXPECT_EQ(area.bottom, c.area.bottom);
}

INSTANTIATE_TEST_SUITE_P(Blocks, StretchBlock, ::testing::ValuesIn(stretch_cases));

TEST(ReadBlock, CopiesRowsOutBlackBeyondTheSourceIntoUnalignedMemory) {
  std::vector<std::uint32_t> source = pixels_of({"RG", "BW"}, 1, margin);
  const Target target{source.data(), 2, 2, 3};
  // clang-format off
  const struct {
    int x, y, width, height;
    Lines expected;
  } cases[] = {
      {0, 0, 2, 2, {"RG", "BW"}},
      {-1, -1, 3, 3, {"...", ".RG", ".BW"}},
      {1, 1, 3, 1, {"W.."}},
      {INT_MAX - 1, INT_MIN, 2, 2, {"..", ".."}},
  };
  // clang-format on
  for (const auto& c : cases) {
    const std::size_t count = static_cast<std::size_t>(c.width) * c.height;
    std::vector<unsigned char> bytes(count * 4 + 1, 0xEE);
    plat::raster::read_block(target, c.x, c.y, c.width, c.height, bytes.data() + 1);
    std::vector<std::uint32_t> pixels(count);
    std::memcpy(pixels.data(), bytes.data() + 1, count * 4);
    EXPECT_EQ(map_of(pixels, c.width, c.width, c.height), c.expected) << c.x << ", " << c.y;
    EXPECT_EQ(bytes[0], 0xEE) << "written before the block";
  }
}

}  // namespace
