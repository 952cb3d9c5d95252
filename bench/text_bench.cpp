// Text per call with a warm cache: outtextxy through the public interface (left and
// centred) and textwidth, drawn into both targets (the page and the window) of an 800
// by 600 window on the headless backend; the platform's text out into one memory
// context; and, when cairo is there, cairo's show_text of the same strings in the same
// face at the same size on one image surface (the peer).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics.h"
#include "headless_window.h"
#include "inspect.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/text.h"

#ifdef BGI_BENCH_CAIRO
#include <cairo.h>
#endif

namespace inspect = bgi::inspect;

namespace {

constexpr int width = 800, height = 600;
const char* const score = "Score: 10";  // blaster draws three such strings per frame
const char* const won = "Congratulations--You Won!!";

// The library's window, opened once for the whole run, with blaster's text style.
void openwindow() {
  static const bool opened = [] {
    openheadlesswindow(width, height);
    setcolor(46);
    settextstyle(EUROPEAN_FONT, HORIZ_DIR, 2);
    outtextxy(15, 15, score);  // the font made, the alignment and colour set
    outtextxy(15, 15, won);    // and every glyph rendered
    return true;
  }();
  (void)opened;
}

void bgi_outtextxy(benchmark::State& state, const char* text) {
  openwindow();
  for (auto _ : state) {
    outtextxy(200, 50, text);
    benchmark::ClobberMemory();
  }
}

// A score that changes at every call, as a game's score does (its glyphs are all in
// the table already).
void bgi_outtextxy_changing(benchmark::State& state) {
  openwindow();
  char text[16];
  int n = 0;
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "Score: %d", n++ % 1000);
    outtextxy(200, 50, text);
    benchmark::ClobberMemory();
  }
}

// The platform's text out alone, into one memory context with the same font.
void platform_text_out(benchmark::State& state, const char* text) {
  openwindow();
  plat::Dc* dc = plat::create_compatible_dc(nullptr);
  plat::Bitmap* bitmap = plat::create_compatible_bitmap(dc, width, height);
  plat::select_object(dc, bitmap);
  plat::select_object(dc, inspect::text().currentfont);
  plat::set_text_color(dc, plat::rgb(255, 255, 255));
  plat::set_bk_color(dc, plat::rgb(0, 0, 0));
  const int length = static_cast<int>(std::strlen(text));
  for (auto _ : state) {
    plat::text_out(dc, 200, 50, text, length);
    benchmark::ClobberMemory();
  }
  plat::delete_dc(dc);
  plat::delete_object(bitmap);
}

// The platform's text out into one of the library's two targets alone (the page or
// the window), as outtextxy leaves them set up: each target's share of the pair.
void target_text_out(benchmark::State& state, bool window) {
  openwindow();
  outtextxy(200, 50, score);
  plat::Dc* dc = window ? inspect::window().windowdc : inspect::window().pagedc;
  const int length = static_cast<int>(std::strlen(score));
  for (auto _ : state) {
    plat::text_out(dc, 200, 50, score, length);
    benchmark::ClobberMemory();
  }
}

// Centred text, whose reference point moves by the font's metrics at every call, and
// the measure of a string, which selects the font and sums the advances.
void bgi_outtextxy_centred(benchmark::State& state) {
  openwindow();
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  for (auto _ : state) {
    outtextxy(400, 50, score);
    benchmark::ClobberMemory();
  }
  settextjustify(LEFT_TEXT, TOP_TEXT);
}

void bgi_textwidth(benchmark::State& state) {
  openwindow();
  for (auto _ : state) benchmark::DoNotOptimize(textwidth(won));
}

BENCHMARK_CAPTURE(bgi_outtextxy, score, score);
BENCHMARK(bgi_outtextxy_centred);
BENCHMARK(bgi_textwidth);
BENCHMARK_CAPTURE(target_text_out, page, false);
BENCHMARK_CAPTURE(target_text_out, window, true);
BENCHMARK_CAPTURE(bgi_outtextxy, won, won);
BENCHMARK(bgi_outtextxy_changing);
BENCHMARK_CAPTURE(platform_text_out, score, score);
BENCHMARK_CAPTURE(platform_text_out, won, won);
BENCHMARK_CAPTURE(platform_text_out, box_only, "                  ");  // no ink

#ifdef BGI_BENCH_CAIRO
// cairo on one image surface: the face our font matched, scaled to the same character
// height and horizontal em, grayscale antialiasing, glyphs only (no box).
void cairo_show_text(benchmark::State& state, const char* text) {
  openwindow();
  const plat::Font* font = inspect::text().currentfont;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, font->matched().family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, font->em_width(), font->em_height());
  cairo_set_font_matrix(cr, &m);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 200, 50 + font->ascent());
  cairo_show_text(cr, text);  // warm cairo's glyph cache too
  for (auto _ : state) {
    cairo_move_to(cr, 200, 50 + font->ascent());
    cairo_show_text(cr, text);
    cairo_surface_flush(surface);
    benchmark::ClobberMemory();
  }
  cairo_font_options_destroy(options);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

BENCHMARK_CAPTURE(cairo_show_text, score, score);
BENCHMARK_CAPTURE(cairo_show_text, won, won);
#endif

}  // namespace

BENCHMARK_MAIN();
