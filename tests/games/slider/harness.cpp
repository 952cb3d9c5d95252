/*
 * Runs the game on the headless backend inside the test process, copies its page into an image and
 * replaces its random draws. The rule and the log of draw times are shared state that lasts until
 * choosedraws is called again.
 */
#include "harness.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "board.h"
#include "graphics.h"
#include "inspect.h"
#include "platform/platform.h"
#include "random.h"

namespace inspect = bgi::inspect;

namespace slidertest {

namespace {

std::vector<std::int64_t> drawtimes;
int (*drawrule)() = always<0>;

int loggeddraw() {
  drawtimes.push_back(plat::now_us());
  return drawrule();
}

}  // namespace

void preparebackend(const TempDir& dir, const std::string& script) {
  const std::string path = dir.file("script.txt");
  // The temporary stream closes at the end of this statement, so the script is complete before
  // openwindow reaches initgraph.
  std::ofstream(path) << script;
  ::setenv("BGI_BACKEND", "headless", 1);
  ::setenv("BGI_SCREEN", "640x480", 1);
  ::setenv("BGI_SCRIPT", path.c_str(), 1);
  ::unsetenv("BGI_REPLY");
}

void openwindow(const TempDir& dir, const std::string& script) {
  preparebackend(dir, script);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "", 640, 480);
  if (inspect::window().pagebitmap == nullptr) throw std::runtime_error("the window did not open");
}

Image page() {
  const plat::Bitmap* b = inspect::window().pagebitmap;
  Image image;
  image.width = 640;
  image.height = 480;
  image.pixels.reserve(640 * 480);
  // The mask clears the top byte, leaving 0x00RRGGBB for exact comparison.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) image.pixels.push_back(b->pixels[y * b->width + x] & 0xFFFFFF);
  return image;
}

void choosedraws(int (*rule)()) {
  drawrule = rule;
  drawtimes.clear();
  slider::drawsource = loggeddraw;
}

std::size_t drawcount() { return drawtimes.size(); }

std::vector<int> drawruns() {
  std::vector<int> runs;
  for (std::size_t i = 0; i < drawtimes.size(); ++i) {
    // In microseconds, draws at 0, 50'000, 116'000 and 216'000 give runs of 3 and 1: a gap of
    // exactly 100'000 already starts a new run.
    if (i == 0 || drawtimes[i] - drawtimes[i - 1] >= 100'000) runs.push_back(0);
    ++runs.back();
  }
  return runs;
}

int oneleftthenborder() { return slider::issolved() ? 3 : 1; }

}  // namespace slidertest
