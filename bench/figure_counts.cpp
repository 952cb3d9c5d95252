// The micro figures of figures_bench and text_bench as a plain program for counting
// instructions: `figure_counts NAME N` opens the same 800 by 600 headless window with
// the same state, draws figure NAME N times and exits. scripts/bench.sh runs it under
// callgrind for two values of N; the difference of the two totals over the difference
// of the two N is the instructions of one call, free of the set-up's.
// `figure_counts --list` prints the names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics.h"
#include "headless_window.h"

namespace {

constexpr int width = 800, height = 600;

struct Figure {
  const char* name;
  bool text;  // blaster's text style rather than the figures' colours
  void (*draw)();
};

const Figure figures[] = {
    {"bar_window", false, [] { bar(0, 0, width, height); }},
    {"bar_window_shown", false,
     [] {
       bar(0, 0, width, height);
       kbhit();
     }},
    {"bar_100", false, [] { bar(100, 100, 200, 200); }},
    {"bar_10", false, [] { bar(100, 100, 110, 110); }},
    {"line_horizontal_100", false, [] { line(100, 100, 200, 100); }},
    {"line_diagonal_100", false, [] { line(100, 100, 200, 200); }},
    {"fillellipse_20", false, [] { fillellipse(400, 300, 20, 20); }},
    {"arc_10_180", false, [] { arc(400, 300, 0, 180, 10); }},
    {"putpixel", false, [] { putpixel(400, 300, YELLOW); }},
    {"outtextxy_score", true, [] { outtextxy(200, 50, "Score: 10"); }},
    {"outtextxy_won", true, [] { outtextxy(200, 50, "Congratulations--You Won!!"); }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Figure& f : figures) std::printf("%s\n", f.name);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: figure_counts NAME N | --list\n");
    return 2;
  }
  const Figure* figure = nullptr;
  for (const Figure& f : figures)
    if (std::strcmp(f.name, argv[1]) == 0) figure = &f;
  const long n = std::strtol(argv[2], nullptr, 10);
  if (figure == nullptr || n < 0) {
    std::fprintf(stderr, "figure_counts: no figure %s (see --list), or a bad count\n", argv[1]);
    return 2;
  }
  openheadlesswindow(width, height, true);
  // The state of the benchmarks: the pen, the fill colour and the font current, every
  // glyph rendered.
  if (figure->text) {
    setcolor(46);
    settextstyle(EUROPEAN_FONT, HORIZ_DIR, 2);
    outtextxy(15, 15, "Score: 10");
    outtextxy(15, 15, "Congratulations--You Won!!");
  } else {
    setcolor(RED);
    setfillstyle(SOLID_FILL, GREEN);
    line(0, 0, 1, 0);
    bar(0, 0, 1, 1);
  }
  for (long i = 0; i < n; ++i) figure->draw();
  return 0;
}
