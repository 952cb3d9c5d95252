// Live palette entries through the platform's API: the recolour of a whole page when a
// palette entry is animated (one entry, as setbkcolor and setpalette change, and all
// sixteen, as setallpalette does), at 640 by 480 and 1920 by 1080; and what a page bound
// to its palette costs its figures: a run of many figures of palette colours, set and
// exclusive-ored, and the repaint of a window from the page, each into a bound page and
// an unbound one. Beside them memcpy of a page, the limit of one pass over its pixels.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/draw.h"
#include "platform/platform.h"

namespace {

constexpr unsigned first = 64;  // the sixteen colours stand at entries 64..79

plat::Palette* make_palette() {
  plat::LogPalette block;
  block.count = 256;
  for (int i = 0; i < 256; ++i)
    block.entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                        static_cast<std::uint8_t>(i * 7), plat::pc_nocollapse};
  return plat::create_palette(&block);
}

plat::Colour entry(int k) { return plat::palette_index(first + static_cast<unsigned>(k & 15)); }

// A page of its own: a memory context with the palette and a bitmap, bound or not.
struct Page {
  Page(int width, int height, bool bound)
      : palette(make_palette()),
        dc(plat::create_compatible_dc(nullptr)),
        bitmap(plat::create_compatible_bitmap(dc, width, height)),
        w(width),
        h(height) {
    plat::select_object(dc, bitmap);
    plat::select_palette(dc, palette, false);
    if (bound) plat::bind_palette(bitmap, palette, first, 16);
  }
  ~Page() {
    plat::select_palette(
        dc, static_cast<plat::Palette*>(plat::get_stock_object(plat::Stock::default_palette)),
        false);
    plat::delete_dc(dc);
    plat::delete_object(bitmap);
    plat::delete_object(palette);
    for (plat::Object* o : objects) plat::delete_object(o);
  }
  template <typename T>
  T* own(T* o) {
    objects.push_back(o);
    return o;
  }
  // A picture in all sixteen colours: bands, with a background of colour 0 between.
  void picture() {
    plat::fill_rect(dc, {0, 0, w, h}, own(plat::create_solid_brush(entry(0))));
    for (int k = 1; k < 16; ++k)
      plat::fill_rect(dc, {0, k * h / 17, w, k * h / 17 + h / 40},
                      own(plat::create_solid_brush(entry(k))));
  }
  plat::Palette* palette;
  plat::Dc* dc;
  plat::Bitmap* bitmap;
  int w, h;
  std::vector<plat::Object*> objects;
};

void animate_one(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  page.picture();
  plat::PaletteEntry e{0, 0, 0, plat::pc_nocollapse};
  for (auto _ : state) {
    ++e.red;  // a new colour every time, so that every call recolours
    plat::animate_palette(page.palette, first, 1, &e);
    benchmark::ClobberMemory();
  }
}

void animate_sixteen(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  page.picture();
  plat::PaletteEntry e[16] = {};
  for (auto _ : state) {
    for (plat::PaletteEntry& x : e) ++x.green;
    plat::animate_palette(page.palette, first, 16, e);
    benchmark::ClobberMemory();
  }
}

void memcpy_page(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0) * state.range(1));
  std::vector<std::uint32_t> a(n, 1), b(n);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
}

// One run of figures of many colours on a 640 by 480 page: bars, lines, rectangles of
// lines, filled ellipses, pies, polygons, pixels, a pattern fill and a flood fill; with
// `xor` the lines and ellipses exclusive-or.
void figures(benchmark::State& state, bool xored) {
  Page page(640, 480, state.range(0) != 0);
  page.picture();
  plat::Pen* pens[16];
  plat::Brush* brushes[16];
  for (int k = 0; k < 16; ++k) {
    pens[k] = page.own(plat::create_pen(plat::Pen::Style::solid, k % 3 == 0 ? 3 : 1, entry(k)));
    brushes[k] = page.own(plat::create_solid_brush(entry(k)));
  }
  const std::uint8_t bits[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0,
                                 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  plat::Bitmap* pattern = page.own(plat::create_bitmap(8, 8, 1, 1, bits));
  plat::Brush* hatch = page.own(plat::create_pattern_brush(pattern));
  plat::Dc* dc = page.dc;
  plat::set_text_color(dc, entry(5));
  plat::set_bk_color(dc, entry(0));
  plat::Object* pen0 = plat::select_object(dc, pens[0]);
  plat::Object* brush0 = plat::select_object(dc, brushes[0]);
  plat::set_rop2(dc, xored ? plat::Rop2::xor_pen : plat::Rop2::copy_pen);
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < 16; ++i) {
      const int k = (i + frame) & 15, x = 20 + 37 * i, y = 30 + 25 * i;
      plat::select_object(dc, pens[k]);
      plat::select_object(dc, brushes[(k + 3) & 15]);
      plat::fill_rect(dc, {x, y, x + 30, y + 20}, brushes[k]);
      const plat::Point line[] = {{x, y}, {x + 80, y + 35}, {x + 10, y + 60}};
      plat::polyline(dc, line, 3);
      const plat::Point box[] = {{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}, {x, y}};
      plat::polyline(dc, box, 5);
      plat::ellipse(dc, x, y, x + 41, y + 41);
      plat::pie(dc, plat::WideRect{x + 5, y + 5, x + 45, y + 35}, plat::WidePoint{x + 45, y + 20},
                plat::WidePoint{x + 25, y + 5});
      const plat::Point poly[] = {
          {x, y + 50}, {x + 30, y + 40}, {x + 50, y + 70}, {x + 10, y + 80}};
      plat::polygon(dc, poly, 4);
      for (int p = 0; p < 20; ++p) plat::set_pixel(dc, x + p, y + 90, entry(k + p));
    }
    plat::fill_rect(dc, {100, 100, 200, 160}, hatch);
    plat::select_object(dc, brushes[frame & 15]);
    const plat::Rect corner{0, 0, 120, 90};
    plat::ext_flood_fill(dc, 5, 5, entry(1), plat::FloodType::border, &corner);
    ++frame;
    benchmark::ClobberMemory();
  }
  plat::select_object(dc, pen0);
  plat::select_object(dc, brush0);
}

void figures_set(benchmark::State& state) { figures(state, false); }
void figures_xor(benchmark::State& state) { figures(state, true); }

// A window's repaint from the page: the whole page copied into a bitmap of direct colours
// (from a bound page, with its top bytes cleared on the way).
void repaint(benchmark::State& state) {
  Page page(640, 480, state.range(0) != 0), window(640, 480, false);
  page.picture();
  for (auto _ : state) {
    plat::bit_blt(window.dc, 0, 0, 640, 480, page.dc, 0, 0);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(animate_one)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(animate_sixteen)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(memcpy_page)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(figures_set)->ArgName("bound")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(figures_xor)->ArgName("bound")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaint)->ArgName("bound")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // Memory contexts need no window; anything that asks for the screen gets the headless
  // backend's.
  ::setenv("BGI_BACKEND", "headless", 1);
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
