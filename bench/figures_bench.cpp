// Figures per call through the public interface, each drawn into both targets (the
// page and the window) of an 800 by 600 window on the headless backend; beside them
// memset of the same bytes into two buffers (the limit of a fill) and, when cairo is
// there, the same figures on one cairo image surface with antialiasing off (the peer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics.h"
#include "headless_window.h"

#ifdef BGI_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int width = 800, height = 600;

// The library's window, opened once for the whole run.
void openwindow() {
  static const bool opened = [] {
    openheadlesswindow(width, height, true);
    return true;
  }();
  (void)opened;
}

// Each benchmark starts from the same state: drawing colour 4, solid fill in colour 2,
// the pen and the fill colour already current.
void ready() {
  openwindow();
  setcolor(RED);
  setfillstyle(SOLID_FILL, GREEN);
  line(0, 0, 1, 0);
  bar(0, 0, 1, 1);
}

template <typename Draw>
void library(benchmark::State& state, Draw draw) {
  ready();
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
}

void bgi_bar_window(benchmark::State& s) { library(s, [] { bar(0, 0, width, height); }); }
void bgi_bar_100(benchmark::State& s) { library(s, [] { bar(100, 100, 200, 200); }); }
// A whole-window bar and then kbhit, which presents: the window is brought up to date
// from the page (a copy of the bar's pixels) before the present, as in a frame.
void bgi_bar_window_shown(benchmark::State& s) {
  library(s, [] {
    bar(0, 0, width, height);
    kbhit();
  });
}
void bgi_bar_10(benchmark::State& s) { library(s, [] { bar(100, 100, 110, 110); }); }
void bgi_line_horizontal_100(benchmark::State& s) { library(s, [] { line(100, 100, 200, 100); }); }
void bgi_line_diagonal_100(benchmark::State& s) { library(s, [] { line(100, 100, 200, 200); }); }
void bgi_fillellipse_20(benchmark::State& s) { library(s, [] { fillellipse(400, 300, 20, 20); }); }
void bgi_arc_10_180(benchmark::State& s) { library(s, [] { arc(400, 300, 0, 180, 10); }); }
void bgi_putpixel(benchmark::State& s) { library(s, [] { putpixel(400, 300, YELLOW); }); }

// Lines in a line style, thickness and write mode, which go back to the defaults after.
template <typename Draw>
void styled(benchmark::State& state, int style, int thickness, int mode, Draw draw) {
  ready();
  setlinestyle(style, 0, thickness);
  setwritemode(mode);
  library(state, draw);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  setwritemode(COPY_PUT);
}

void bgi_line_dashed_100(benchmark::State& s) {
  styled(s, DASHED_LINE, 1, COPY_PUT, [] { line(100, 100, 200, 200); });
}
void bgi_line_thick_100(benchmark::State& s) {
  styled(s, SOLID_LINE, 3, COPY_PUT, [] { line(100, 100, 200, 200); });
}
void bgi_rectangle_xor_thick_100(benchmark::State& s) {
  styled(s, SOLID_LINE, 3, XOR_PUT, [] { rectangle(100, 100, 200, 200); });
}

BENCHMARK(bgi_bar_window);
BENCHMARK(bgi_bar_window_shown);
BENCHMARK(bgi_bar_100);
BENCHMARK(bgi_bar_10);
BENCHMARK(bgi_line_horizontal_100);
BENCHMARK(bgi_line_diagonal_100);
BENCHMARK(bgi_fillellipse_20);
BENCHMARK(bgi_arc_10_180);
BENCHMARK(bgi_putpixel);
BENCHMARK(bgi_line_dashed_100);
BENCHMARK(bgi_line_thick_100);
BENCHMARK(bgi_rectangle_xor_thick_100);

// Filled figures: a pie slice, a sector, a five-pointed star and a bar3d; and the flood
// fill of a 100 by 100 box's inside and of the whole window around it (the search
// visits every pixel again each time: the fill colour is not the border's).
const int star[] = {400, 250, 429, 340, 352, 284, 448, 284, 371, 340};
void bgi_pieslice_20(benchmark::State& s) { library(s, [] { pieslice(400, 300, 30, 250, 20); }); }
void bgi_sector_20_10(benchmark::State& s) { library(s, [] { sector(400, 300, 300, 60, 20, 10); }); }
void bgi_fillpoly_star_100(benchmark::State& s) { library(s, [] { fillpoly(5, star); }); }
void bgi_bar3d_100(benchmark::State& s) { library(s, [] { bar3d(100, 100, 200, 200, 25, 1); }); }
void boxed(benchmark::State& s, int x, int y) {
  ready();
  rectangle(99, 99, 200, 200);
  library(s, [x, y] { floodfill(x, y, RED); });
}
void bgi_floodfill_box_100(benchmark::State& s) { boxed(s, 150, 150); }
void bgi_floodfill_window(benchmark::State& s) { boxed(s, 10, 10); }

BENCHMARK(bgi_pieslice_20);
BENCHMARK(bgi_sector_20_10);
BENCHMARK(bgi_fillpoly_star_100);
BENCHMARK(bgi_bar3d_100);
BENCHMARK(bgi_floodfill_box_100);
BENCHMARK(bgi_floodfill_window);

// memset of a w by h block of 32-bit pixels into each of two 800 by 600 buffers, row by
// row as a fill does (one call for the whole window, whose rows are contiguous).
void memset_two_targets(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  static std::vector<std::uint32_t> a(width * height), b(width * height);
  for (auto _ : state) {
    for (std::vector<std::uint32_t>* t : {&a, &b}) {
      if (w == width) {
        std::memset(t->data(), 0x20, sizeof(std::uint32_t) * width * h);
      } else {
        for (int y = 100; y < 100 + h; ++y)
          std::memset(t->data() + y * width + 100, 0x20, sizeof(std::uint32_t) * w);
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(memset_two_targets)->Args({width, height})->Args({100, 100})->Args({10, 10});

#ifdef BGI_BENCH_CAIRO
// One cairo image surface, antialiasing off, the same figures on pixel centres.
class Cairo {
 public:
  Cairo() {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1.0);
    cairo_set_source_rgb(cr_, 1, 0, 0);
  }
  ~Cairo() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* cr() { return cr_; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

template <typename Draw>
void peer(benchmark::State& state, Draw draw) {
  Cairo c;
  for (auto _ : state) {
    draw(c.cr());
    cairo_surface_flush(cairo_get_target(c.cr()));
    benchmark::ClobberMemory();
  }
}

void rect(cairo_t* cr, double x, double y, double w, double h) {
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}
void stroke_line(cairo_t* cr, double x1, double y1, double x2, double y2) {
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
  cairo_stroke(cr);
}

void cairo_bar_window(benchmark::State& s) { peer(s, [](cairo_t* cr) { rect(cr, 0, 0, width, height); }); }
void cairo_bar_100(benchmark::State& s) { peer(s, [](cairo_t* cr) { rect(cr, 100, 100, 100, 100); }); }
void cairo_bar_10(benchmark::State& s) { peer(s, [](cairo_t* cr) { rect(cr, 100, 100, 10, 10); }); }
void cairo_line_horizontal_100(benchmark::State& s) {
  peer(s, [](cairo_t* cr) { stroke_line(cr, 100, 100, 200, 100); });
}
void cairo_line_diagonal_100(benchmark::State& s) {
  peer(s, [](cairo_t* cr) { stroke_line(cr, 100, 100, 200, 200); });
}
void cairo_fillellipse_20(benchmark::State& s) {
  peer(s, [](cairo_t* cr) {
    cairo_arc(cr, 400, 300, 20, 0, 2 * 3.141592653589793);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_stroke(cr);
  });
}
void cairo_arc_10_180(benchmark::State& s) {
  peer(s, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_arc_negative(cr, 400, 300, 10, 0, -3.141592653589793);
    cairo_stroke(cr);
  });
}
void cairo_putpixel(benchmark::State& s) {
  peer(s, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 0);
    cairo_rectangle(cr, 400, 300, 1, 1);
    cairo_fill(cr);
  });
}

BENCHMARK(cairo_bar_window);
BENCHMARK(cairo_bar_100);
BENCHMARK(cairo_bar_10);
BENCHMARK(cairo_line_horizontal_100);
BENCHMARK(cairo_line_diagonal_100);
BENCHMARK(cairo_fillellipse_20);
BENCHMARK(cairo_arc_10_180);
BENCHMARK(cairo_putpixel);
#endif

}  // namespace

BENCHMARK_MAIN();
