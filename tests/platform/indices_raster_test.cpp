// Indexed targets in the rasterizer: every write puts the index of the pixel value it is
// given beside its colour; exclusive-or, the block operations and the flood fill's
// border work on indices; copies carry indices between targets of the same indices and
// drop them into any other; a recolour rewrites exactly the pixels of its indices.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "raster/raster.h"
#include "raster/raster_glyphs.h"
#include "raster_canvas.h"

namespace {

using namespace raster_test;
namespace raster = plat::raster;

// Sixteen indices, each of its own colour but 9, which has 1's colour.
struct Indices {
  std::uint32_t pixels[16];
  Indices() {
    for (unsigned i = 0; i < 16; ++i)
      pixels[i] = raster::indexed_pixel(i, i == 9 ? colour(1) : colour(i));
  }
  static std::uint32_t colour(unsigned i) { return 0x101010u * i + 0x000001u; }
  std::uint32_t operator[](unsigned i) const { return pixels[i]; }
};

// A small indexed bitmap (the rasterizer's canvas, whose rows carry a margin that
// catches writes past their end). In its maps an indexed pixel is its index as a
// hexadecimal digit, a direct colour '.' when it is black and '*' otherwise; a pixel
// whose colour is not its index's is '?'.
class IndexCanvas {
 public:
  IndexCanvas(int width, int height, const Indices& indices, int count = 16)
      : canvas_(width, height), indices_(indices), count_(count) {}
  Target target() {
    Target t = canvas_.target();
    t.index_pixels = indices_.pixels;
    t.index_count = count_;
    return t;
  }
  std::uint32_t& at(int x, int y) { return canvas_.at(x, y); }
  // Pixels from a map (its characters as in map()).
  void draw(const Lines& rows) {
    for (int y = 0; y < canvas_.height(); ++y)
      for (int x = 0; x < canvas_.width(); ++x) {
        const char c = rows[y][x];
        at(x, y) = c == '.' ? 0
                   : c == '*'
                       ? 0x00C0FFEEu
                       : indices_[static_cast<unsigned>(std::stoi(std::string(1, c), nullptr, 16))];
      }
  }
  Lines map() const {
    Lines rows;
    for (int y = 0; y < canvas_.height(); ++y) {
      std::string row;
      for (int x = 0; x < canvas_.width(); ++x) {
        const std::uint32_t p = canvas_.at(x, y);
        if (!raster::has_index(p))
          row += (p >> 24) != 0 ? '?' : p == 0 ? '.' : '*';
        else if (raster::index_of(p) >= 16 || p != indices_[raster::index_of(p)])
          row += '?';
        else
          row += "0123456789abcdef"[raster::index_of(p)];
      }
      rows.push_back(row);
    }
    return rows;
  }
  bool margins_intact() const { return canvas_.margins_intact(); }

 private:
  Canvas canvas_;
  const Indices& indices_;
  int count_;
};

Paint solid(std::uint32_t pixel) { return Paint{Paint::Kind::solid, pixel, 0, nullptr, false}; }

const std::uint8_t checks[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

struct WriteCase {
  const char* name;
  Lines before;  // empty: all direct black
  std::function<void(const Target&, const Indices&)> draw;
  Lines expected;
};

// Every write of the rasterizer, each on a canvas of 8 by 5 (the figures' own pixel rules
// are tested elsewhere: here the indices they leave).
TEST(RasterIndices, EveryWriteKeepsTheIndexOfItsPixelValue) {
  const Indices ix;
  const WriteCase cases[] = {
      {"solid fill",
       {},
       [](const Target& t, const Indices& i) {
         raster::fill_solid(t, {1, 1, 5, 3}, i[3]);
       },
       {"........", ".3333...", ".3333...", "........", "........"}},
      {"pattern fill: 0 bits and 1 bits in their indices",
       {},
       [](const Target& t, const Indices& i) {
         raster::fill_pattern(t, {0, 0, 6, 2}, checks, i[1], i[2]);
       },
       {"212121..", "121212..", "........", "........", "........"}},
      {"polyline, 1-pixel",
       {},
       [](const Target& t, const Indices& i) {
         const Point p[] = {{0, 0}, {7, 0}, {7, 4}};
         raster::polyline(t, p, 3, Stroke{i[5]});
       },
       {"55555555", ".......5", ".......5", ".......5", "........"}},
      {"polyline, patterned",
       {},
       [](const Target& t, const Indices& i) {
         const Point p[] = {{0, 1}, {8, 1}};
         raster::polyline(t, p, 2, Stroke{i[6], 1, 0xCCCC});
       },
       {"........", "66..66..", "........", "........", "........"}},
      {"polyline, 3 pixels wide",
       {},
       [](const Target& t, const Indices& i) {
         const Point p[] = {{1, 2}, {6, 2}};
         raster::polyline(t, p, 2, Stroke{i[7], 3});
       },
       {"........", "77777777", "77777777", "77777777", "........"}},
      {"ellipse: outline and solid inside",
       {},
       [](const Target& t, const Indices& i) {
         raster::ellipse(t, WideRect{0, 0, 8, 5}, Stroke{i[1]}, solid(i[2]));
       },
       {"..1111..", "11222211", "12222221", "11222211", "..1111.."}},
      {"ellipse: patterned inside",
       {},
       [](const Target& t, const Indices& i) {
         raster::ellipse(t, WideRect{0, 0, 8, 5}, Stroke{i[1]},
                         Paint{Paint::Kind::pattern, i[3], i[4], checks, false});
       },
       {"..1111..", "11343411", "13434341", "11343411", "..1111.."}},
      {"arc",
       {},
       [](const Target& t, const Indices& i) {
         raster::arc(t, WideRect{0, 0, 8, 5}, WidePoint{8, 2}, WidePoint{0, 2}, Stroke{i[10]});
       },
       {"..aaaa..", "aa....aa", "........", "........", "........"}},
      {"pie",
       {},
       [](const Target& t, const Indices& i) {
         raster::pie(t, WideRect{0, 0, 8, 5}, WidePoint{8, 2}, WidePoint{0, 2}, Stroke{i[11]},
                     solid(i[12]));
       },
       {"..bbbb..", "bbccccbb", "bbbbbbbb", "........", "........"}},
      {"polygon: inside and outline",
       {},
       [](const Target& t, const Indices& i) {
         const Point p[] = {{0, 0}, {7, 0}, {7, 4}, {0, 4}};
         raster::polygon(t, p, 4, Stroke{i[13]}, solid(i[14]));
       },
       {"dddddddd", "deeeeeed", "deeeeeed", "deeeeeed", "dddddddd"}},
      {"set pixel",
       {},
       [](const Target& t, const Indices& i) { raster::set_pixel(t, 3, 2, i[15]); },
       {"........", "........", "...f....", "........", "........"}},
      {"paint span",
       {},
       [](const Target& t, const Indices& i) { raster::paint_span(t, solid(i[8]), 4, 2, 6); },
       {"........", "........", "........", "........", "..8888.."}},
      {"flood fill: inside a border of index 1",
       {"11111111", "1......1", "1.1111.1", "1......1", "11111111"},
       [](const Target& t, const Indices& i) {
         raster::flood_fill(t, Rect{0, 0, 8, 5}, 1, 1, i[1], solid(i[4]), 64);
       },
       {"11111111", "14444441", "14111141", "14444441", "11111111"}},
      {"flood fill: index 9, of index 1's colour, is no border",
       {"11111111", "1..9...1", "1..9...1", "1..9...1", "11111111"},
       [](const Target& t, const Indices& i) {
         raster::flood_fill(t, Rect{0, 0, 8, 5}, 1, 1, i[1], solid(i[4]), 64);
       },
       {"11111111", "14444441", "14444441", "14444441", "11111111"}},
      {"flood fill: a direct border colour stops at every pixel of that colour",
       {"11111111", "1..9...1", "1..9...1", "1..9...1", "11111111"},
       [](const Target& t, const Indices& i) {
         raster::flood_fill(t, Rect{0, 0, 8, 5}, 1, 1, Indices::colour(1), solid(i[4]), 64);
       },
       {"11111111", "1449...1", "1449...1", "1449...1", "11111111"}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    IndexCanvas canvas(8, 5, ix);
    if (!c.before.empty()) canvas.draw(c.before);
    c.draw(canvas.target(), ix);
    EXPECT_EQ(canvas.map(), c.expected);
    EXPECT_TRUE(canvas.margins_intact());
  }
}

// A glyph of three coverages (full, half, none) over a background of index 2 in ink of
// index 5, shaded whole on the background and blended: the full pixels take the ink's
// index, the half ones a direct colour, the uncovered keep the background's index.
TEST(RasterIndices, GlyphsKeepTheIndicesOfWhatTheyCoverWholeOrNotAtAll) {
  const Indices ix;
  const std::uint8_t values[2 * 8] = {255, 255, 128, 0, 0, 128, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0};
  const plat::Span spans[2] = {{0, 8}, {0, 8}};
  const raster::GlyphCoverage glyph{values, spans, 8, 2};
  const raster::GlyphShader shader(ix[5], ix[2]);
  for (const bool shaded : {true, false}) {
    SCOPED_TRACE(shaded ? "shaded on the background" : "blended");
    IndexCanvas canvas(8, 2, ix);
    canvas.draw({"22222222", "........"});
    if (shaded)
      raster::shade_glyph(canvas.target(), glyph, 0, 0, shader);
    else
      raster::blend_glyph(canvas.target(), glyph, Rect{0, 0, 8, 2}, 0, 0, shader);
    EXPECT_EQ(canvas.map(), (Lines{"55*22*55", "........"}));
    EXPECT_TRUE(canvas.margins_intact());
  }
}

struct XorCase {
  const char* name;
  Lines before;
  std::function<void(const Target&, const Indices&)> draw;
  Lines expected;
};

// Exclusive-or works on indices: index 4 with 2 gives 6 (with 1, 5; with 3, 7; with 8,
// 12), in every figure that exclusive-ors; over a direct colour it gives a direct colour.
TEST(RasterIndices, ExclusiveOrWorksOnIndices) {
  const Indices ix;
  const Lines before = {"44444444", "44444444", "44444444", "........", "44444444"};
  auto xored = [](std::uint32_t p) { return Stroke{p, 1, 0xFFFF, true}; };
  const XorCase cases[] = {
      {"polyline, 1-pixel",
       before,
       [&](const Target& t, const Indices& i) {
         const Point p[] = {{0, 1}, {8, 1}};
         raster::polyline(t, p, 2, xored(i[2]));
       },
       {"44444444", "66666666", "44444444", "........", "44444444"}},
      {"polyline, over a direct colour",
       before,
       [&](const Target& t, const Indices& i) {
         const Point p[] = {{0, 3}, {8, 3}};
         raster::polyline(t, p, 2, xored(i[2]));
       },
       {"44444444", "44444444", "44444444", "********", "44444444"}},
      {"polyline, patterned",
       before,
       [&](const Target& t, const Indices& i) {
         const Point p[] = {{0, 0}, {8, 0}};
         raster::polyline(t, p, 2, Stroke{i[1], 1, 0xF0F0, true});
       },
       {"55554444", "44444444", "44444444", "........", "44444444"}},
      {"polyline, 3 pixels wide: each pixel once",
       before,
       [&](const Target& t, const Indices& i) {
         const Point p[] = {{1, 1}, {4, 1}, {6, 1}};
         raster::polyline(t, p, 3, Stroke{i[2], 3, 0xFFFF, true});
       },
       {"66666666", "66666666", "66666666", "........", "44444444"}},
      {"ellipse: outline and solid inside",
       before,
       [&](const Target& t, const Indices& i) {
         raster::ellipse(t, WideRect{0, 0, 8, 3}, xored(i[1]),
                         Paint{Paint::Kind::solid, i[3], 0, nullptr, true});
       },
       {"45555554", "57777775", "45555554", "........", "44444444"}},
      {"ellipse: patterned inside",
       before,
       [&](const Target& t, const Indices& i) {
         raster::ellipse(t, WideRect{0, 0, 8, 3}, Stroke{0, 0},
                         Paint{Paint::Kind::pattern, i[1], i[2], checks, true});
       },
       {"45656564", "56565656", "45656564", "........", "44444444"}},
      {"arc",
       before,
       [&](const Target& t, const Indices& i) {
         raster::arc(t, WideRect{0, 0, 8, 3}, WidePoint{8, 1}, WidePoint{0, 1}, xored(i[8]));
       },
       {"4cccccc4", "44444444", "44444444", "........", "44444444"}},
  };
  for (const XorCase& c : cases) {
    SCOPED_TRACE(c.name);
    IndexCanvas canvas(8, 5, ix);
    canvas.draw(c.before);
    c.draw(canvas.target(), ix);
    EXPECT_EQ(canvas.map(), c.expected);
    EXPECT_TRUE(canvas.margins_intact());
  }
}

struct BlockCase {
  raster::BlockOp op;
  const char* name;
  std::string expected;
};

// A block of indices 2 and 3, a direct colour, an index the target lacks, and 3 again,
// over a row of index 5 that ends in a direct black pixel, in each operation: in index
// space where both pixels have indices (copy and inverse_copy need the block's alone),
// in colours otherwise. Eight indices, so inverse_copy of i is 7 - i.
TEST(RasterIndices, BlockOperationsWorkOnIndicesWhereBothPixelsHaveThem) {
  const Indices ix;
  const std::uint32_t block[5] = {ix[2], ix[3], 0x00C0FFEEu, raster::indexed_pixel(12, 0x00ABCDEFu),
                                  ix[3]};
  const BlockCase cases[] = {
      {raster::BlockOp::copy, "copy", "23**3"},
      {raster::BlockOp::invert, "invert", "76***"},
      {raster::BlockOp::merge, "merge", "77***"},
      {raster::BlockOp::mask, "mask", "01**."},
      {raster::BlockOp::inverse_copy, "inverse copy", "54**4"},
  };
  const raster::Block source{block, 5, 1, 5};
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    IndexCanvas canvas(5, 1, ix, 8);
    canvas.draw({"5555."});
    raster::stretch_block(canvas.target(), WideRect{0, 0, 5, 1}, Rect{0, 0, 5, 1}, source,
                          Rect{0, 0, 5, 1}, c.op);
    EXPECT_EQ(canvas.map()[0], c.expected);
    // Stretched, each target pixel from the block pixel its centre maps to.
    IndexCanvas wide(10, 1, ix, 8);
    wide.draw({"55555555.."});
    raster::stretch_block(wide.target(), WideRect{0, 0, 10, 1}, Rect{0, 0, 10, 1}, source,
                          Rect{0, 0, 5, 1}, c.op);
    std::string doubled;
    for (int i = 0; i < 5; ++i) doubled += std::string(2, c.expected[static_cast<std::size_t>(i)]);
    EXPECT_EQ(wide.map()[0], doubled);
  }
}

struct CopyCase {
  const char* name;
  bool source_indexed, target_indexed;
  int target_count;    // of the target's indices
  bool other_colours;  // the target's indices have colours of their own
  std::string expected;
};

// A row of indices 1, 9, 12, a direct colour and direct black, copied into a row of index
// 5: between targets of the same indices as it is; into other indices each index takes
// the target's pixel for it, or becomes a direct colour when the target lacks it; between
// indexed and direct targets as direct colours.
TEST(RasterIndices, CopiesCarryIndicesOnlyBetweenTargetsOfTheSameIndices) {
  const Indices ix;
  Indices other;
  for (unsigned i = 0; i < 16; ++i) other.pixels[i] = raster::indexed_pixel(i, 0x00F00000u + i);
  const CopyCase cases[] = {
      {"indexed alike", true, true, 16, false, "19c*."},
      {"into fewer indices", true, true, 8, false, "1***."},
      {"into indices of other colours", true, true, 16, true, "19c*."},
      {"indexed into direct", true, false, 0, false, "****."},
      {"direct into indexed", false, true, 16, false, "****."},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    IndexCanvas from(5, 1, ix);
    from.draw({"19c*."});
    IndexCanvas to(5, 1, c.other_colours ? other : ix, c.target_indexed ? c.target_count : 16);
    to.draw({"55555"});
    Target source = from.target(), target = to.target();
    if (!c.source_indexed) {
      source.index_pixels = nullptr;
      for (int x = 0; x < 5; ++x) from.at(x, 0) &= raster::colour_mask;
    }
    if (!c.target_indexed) target.index_pixels = nullptr;
    const Rect area = raster::copy(target, 0, 0, 5, 1, source, 0, 0);
    EXPECT_EQ(area.right, 5);
    EXPECT_EQ(to.map()[0], c.expected);
    if (c.other_colours) {
      EXPECT_EQ(to.at(0, 0), other[1]) << "the target's own colour of index 1";
    }
    if (!c.source_indexed || !c.target_indexed) {
      EXPECT_EQ(to.at(0, 0), Indices::colour(1)) << "index 1's colour, as a direct colour";
    }
  }
  // Within one indexed target, overlapping, indices and all.
  IndexCanvas canvas(6, 1, ix);
  canvas.draw({"12345."});
  raster::copy(canvas.target(), 1, 0, 5, 1, canvas.target(), 0, 0);
  EXPECT_EQ(canvas.map()[0], "112345");
}

struct RecolourCase {
  const char* name;
  std::vector<unsigned> changed;
  std::string expected;  // '#': a pixel that took its index's new colour, '=' index 1's
                         // colour as a direct colour
};

// Index 1 and 9 share a colour; a recolour of index 1 changes the pixels drawn in 1 and
// no others, whatever their colour, in one pass for one index or for several.
TEST(RasterIndices, ARecolourRewritesExactlyThePixelsOfItsIndices) {
  const Indices before;
  const RecolourCase cases[] = {
      {"one index", {1}, "#9=23*.#"},
      {"two indices", {1, 3}, "#9=2#*.#"},
      {"four indices", {2, 1, 9, 3}, "##=##*.#"},
      {"an index nothing was drawn in", {7}, "19=23*.1"},
  };
  for (const RecolourCase& c : cases) {
    SCOPED_TRACE(c.name);
    Indices after = before;
    for (unsigned i : c.changed) after.pixels[i] = raster::indexed_pixel(i, 0x00FEDCBAu);
    IndexCanvas canvas(8, 2, before);
    canvas.draw({"19.23*.1", "19.23*.1"});
    canvas.at(2, 0) = Indices::colour(1);  // a direct colour of index 1's colour
    canvas.at(2, 1) = Indices::colour(1);
    Target t = canvas.target();
    t.index_pixels = after.pixels;
    raster::recolour(t, c.changed.data(), static_cast<int>(c.changed.size()));
    for (int y = 0; y < 2; ++y) {
      std::string row;
      for (int x = 0; x < 8; ++x) {
        const std::uint32_t p = canvas.at(x, y);
        if (raster::has_index(p) && p == after[raster::index_of(p)] &&
            p != before[raster::index_of(p)])
          row += '#';
        else if (raster::has_index(p) && p == before[raster::index_of(p)])
          row += "0123456789abcdef"[raster::index_of(p)];
        else
          row += p == Indices::colour(1) ? '=' : p == 0x00C0FFEEu ? '*' : p == 0 ? '.' : '?';
      }
      EXPECT_EQ(row, c.expected) << "row " << y;
    }
    EXPECT_TRUE(canvas.margins_intact());
  }
}

// Reindexing: each pixel takes its index's value in the target's indices now, or a
// direct colour of its colour when there is no such index; without indices every pixel
// is a direct colour.
TEST(RasterIndices, AReindexedTargetKeepsOnlyTheIndicesItHas) {
  const Indices ix;
  IndexCanvas canvas(6, 1, ix, 8);
  canvas.draw({"1c7*.3"});
  canvas.at(4, 0) = 0x12000000u;  // a top byte that marks no index
  Indices moved;
  for (unsigned i = 0; i < 16; ++i) moved.pixels[i] = raster::indexed_pixel(i, 0x00FF0000u + i);
  Target t = canvas.target();
  t.index_pixels = moved.pixels;
  raster::reindex(t);
  const std::uint32_t expected[6] = {moved[1], Indices::colour(12), moved[7], 0x00C0FFEEu, 0,
                                     moved[3]};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.at(x, 0), expected[x]) << "pixel " << x;
  t.index_pixels = nullptr;
  raster::reindex(t);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.at(x, 0), expected[x] & raster::colour_mask);
  EXPECT_TRUE(canvas.margins_intact());
}

// Reading a pixel: its colour, or as the target holds it.
TEST(RasterIndices, APixelReadsAsItsColourOrAsStored) {
  const Indices ix;
  IndexCanvas canvas(2, 1, ix);
  canvas.draw({"a*"});
  std::uint32_t pixel = 0;
  ASSERT_TRUE(raster::get_pixel(canvas.target(), 0, 0, pixel));
  EXPECT_EQ(pixel, Indices::colour(10));
  ASSERT_TRUE(raster::get_stored_pixel(canvas.target(), 0, 0, pixel));
  EXPECT_EQ(pixel, ix[10]);
  ASSERT_TRUE(raster::get_stored_pixel(canvas.target(), 1, 0, pixel));
  EXPECT_EQ(pixel, 0x00C0FFEEu);
  EXPECT_FALSE(raster::get_stored_pixel(canvas.target(), 2, 0, pixel));
}

}  // namespace
