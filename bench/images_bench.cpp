// Images and pages per call through the public interface on an 800 by 600 headless
// window: getimage and putimage of a 32 by 32 sprite (each operation, into both
// targets), and swapbuffers of two pages, which copies the whole window; beside them
// memcpy of the same bytes (the limit of a copy).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics.h"
#include "headless_window.h"

namespace {

constexpr int width = 800, height = 600, sprite = 32;

// The library's window, opened once for the whole run, with a picture to copy.
void openwindow() {
  static const bool opened = [] {
    openheadlesswindow(width, height);
    setfillstyle(HATCH_FILL, YELLOW);
    bar(0, 0, width, height);
    return true;
  }();
  (void)opened;
}

std::vector<unsigned char> spritebuffer() {
  openwindow();
  std::vector<unsigned char> buffer(imagesize(0, 0, sprite - 1, sprite - 1));
  getimage(100, 100, 100 + sprite - 1, 100 + sprite - 1, buffer.data());
  return buffer;
}

void bgi_getimage_32(benchmark::State& state) {
  std::vector<unsigned char> buffer = spritebuffer();
  for (auto _ : state) {
    getimage(200, 200, 200 + sprite - 1, 200 + sprite - 1, buffer.data());
    benchmark::ClobberMemory();
  }
}

void bgi_putimage_32(benchmark::State& state) {
  const std::vector<unsigned char> buffer = spritebuffer();
  const int op = static_cast<int>(state.range(0));
  for (auto _ : state) {
    putimage(300, 300, buffer.data(), op);
    benchmark::ClobberMemory();
  }
}

void bgi_swapbuffers(benchmark::State& state) {
  openwindow();
  setactivepage(1);
  for (auto _ : state) {
    swapbuffers();
    benchmark::ClobberMemory();
  }
  setvisualpage(0);
  setactivepage(0);
}

// memcpy of a w by h block of 32-bit pixels between two 800 by 600 buffers, row by row.
void memcpy_block(benchmark::State& state) {
  const auto w = static_cast<std::size_t>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> from(width * height, 0x123456), to(width * height);
  for (auto _ : state) {
    for (int y = 0; y < h; ++y)
      std::memcpy(to.data() + y * width, from.data() + y * width, w * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(bgi_getimage_32);
BENCHMARK(bgi_putimage_32)
    ->Arg(COPY_PUT)
    ->Arg(XOR_PUT)
    ->Arg(OR_PUT)
    ->Arg(AND_PUT)
    ->Arg(NOT_PUT)
    ->ArgName("op");
BENCHMARK(bgi_swapbuffers);
BENCHMARK(memcpy_block)->Args({sprite, sprite})->Args({width, height});

BENCHMARK_MAIN();
