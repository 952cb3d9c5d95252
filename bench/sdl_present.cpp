// Present benchmark of the SDL backend under Xvfb: the cost of presenting the whole
// client area at BGI_SCALE 1, 2 and 3, and at each scale above 1 the part of it that
// is the nearest-neighbour copy alone; beside them, a window of the size that scale 2
// fills presented at scale 1 (the cost of the pixels reaching the screen alone). Not a
// test: it prints a table.
//
//   sdl_present [WIDTHxHEIGHT]   the desktop (default 1920x1080); the client area is
//                                the desktop halved, so that at scale 2 the window
//                                fills the screen
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend.h"
#include "backends/common/scale.h"
#include "x_server.h"

namespace {

using plat::backend::Area;
using plat::backend::Surface;
using Clock = std::chrono::steady_clock;

constexpr int rounds = 200;

struct Sink final : plat::backend::EventSink {
  void backend_event(const plat::backend::Event&) override {}
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double microseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void fill(const Surface& s, std::uint32_t colour) {
  for (int y = 0; y < s.height; ++y)
    std::fill_n(s.pixels + static_cast<std::ptrdiff_t>(y) * s.stride, s.width, colour);
}

}  // namespace

int main(int argc, char** argv) {
  int screen_width = 1920, screen_height = 1080;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &screen_width, &screen_height) != 2) {
    std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  support::XServer server(screen_width, screen_height);
  const int width = screen_width / 2, height = screen_height / 2;
  std::printf("SDL backend under Xvfb %dx%d: a whole %dx%d client presented, median of %d\n",
              screen_width, screen_height, width, height, rounds);
  struct Run {
    int scale, width, height;
  };
  for (const Run& run : {Run{1, width, height}, Run{1, 2 * width, 2 * height},
                         Run{2, width, height}, Run{3, width, height}}) {
    const int scale = run.scale;
    ::setenv("BGI_SCALE", std::to_string(scale).c_str(), 1);
    auto backend = plat::backend::make_sdl();
    Sink sink;
    backend->set_sink(&sink);
    int cw = 0, ch = 0;
    backend->open_window(0, "present", 0, 0, run.width, run.height, false, cw, ch);
    backend->wait(backend->now_us() + 200'000);
    const Surface s = backend->surface(0);
    const Area all{0, 0, s.width, s.height};
    std::vector<double> present, copy;
    for (int i = 0; i < rounds; ++i) {
      fill(s, (i & 1) ? 0x00336699u : 0x00996633u);
      auto start = Clock::now();
      backend->present(0, {&all, 1});
      present.push_back(microseconds_since(start));
      backend->poll();
    }
    if (scale > 1) {
      // The copy alone, into a buffer of the window's size.
      std::vector<std::uint32_t> out(static_cast<std::size_t>(s.width * scale) * s.height * scale);
      const Surface to{out.data(), s.width * scale, s.height * scale, s.width * scale};
      for (int i = 0; i < rounds; ++i) {
        auto start = Clock::now();
        plat::backend::scale_area(s, to, scale, all);
        copy.push_back(microseconds_since(start));
      }
    }
    std::printf("  scale %d  window %4dx%-4d  present %8.3f ms", scale, s.width * scale,
                s.height * scale, median(present) / 1000);
    if (scale > 1) std::printf("  (copy alone %.3f ms)", median(copy) / 1000);
    std::printf("\n");
    backend.reset();
  }
  return 0;
}
