// Frame benchmark of the SDL backend under Xvfb: a program of the library that runs a
// loop of delay(1) frames with a few small figures each, measured for its CPU time,
// its frame intervals (median and 99th percentile) and the time from exec to its
// first frame on the screen. Not a test: it prints a table.
//
//   sdl_frames [SECONDS]      starts its own Xvfb, runs the frame program in it
//                             (default 10 s) and prints the table
//   sdl_frames --starts N [text]
//                             starts the frame program N times in one Xvfb and prints
//                             the median, fastest and slowest exec to first frame
//                             (with `text`, a first frame that holds a line of text)
//   sdl_frames --frames FILE SECONDS [text]
//                             the frame program itself (run by the above)
#include "graphics.h"
#include "x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Where the first frame paints its marker, in client (and, the window being at the
// origin with no frame, screen) coordinates.
constexpr int marker_x = 40, marker_y = 40;

std::int64_t monotonic_us() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1'000'000 + t.tv_nsec / 1000;
}

std::int64_t process_cpu_us() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::int64_t{t.tv_sec} * 1'000'000 + t.tv_nsec / 1000;
}

// The user and system time of another process, from /proc.
std::int64_t other_cpu_us(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  // Fields after the command: state is field 3; utime and stime are fields 14 and 15.
  const char* p = stat.c_str() + close + 2;
  long long utime = 0, stime = 0;
  if (std::sscanf(p, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &utime, &stime) != 2)
    return 0;
  return (utime + stime) * 1'000'000 / sysconf(_SC_CLK_TCK);
}

// One frame: a small square moves along a row (the old one wiped), a dot and a line.
void draw_frame(int n) {
  const int x = 100 + (n % 400);
  setfillstyle(SOLID_FILL, BLACK);
  bar(x - 1, 200, x + 15, 216);
  setfillstyle(SOLID_FILL, LIGHTGREEN);
  bar(x, 200, x + 16, 216);
  setfillstyle(SOLID_FILL, LIGHTRED);
  fillellipse(320, 320, 6, 6);
  setcolor(WHITE);
  line(100, 240 + n % 8, 500, 240 + n % 8);
}

// The frame program: its first frame puts a yellow marker up (after a line of text in
// an outline font with `text`, as a game's first screen has), then it runs delay(1)
// frames for `seconds` and writes its measurements to `file`.
int frames(const char* file, double seconds, bool text) {
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "", 640, 480);
  if (text) {
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
    outtextxy(100, 100, "Press any key...");
  }
  setfillstyle(SOLID_FILL, YELLOW);
  bar(marker_x - 20, marker_y - 20, marker_x + 20, marker_y + 20);
  draw_frame(0);
  std::vector<std::int64_t> stamps;
  stamps.reserve(static_cast<std::size_t>(seconds * 100) + 16);
  const std::int64_t cpu0 = process_cpu_us();
  const std::int64_t start = monotonic_us();
  const std::int64_t end = start + static_cast<std::int64_t>(seconds * 1e6);
  for (int n = 1; monotonic_us() < end; ++n) {
    delay(1);
    stamps.push_back(monotonic_us());
    draw_frame(n);
  }
  const std::int64_t wall = monotonic_us() - start;
  const std::int64_t cpu = process_cpu_us() - cpu0;
  std::vector<std::int64_t> intervals;
  for (std::size_t i = 1; i < stamps.size(); ++i) intervals.push_back(stamps[i] - stamps[i - 1]);
  std::sort(intervals.begin(), intervals.end());
  const auto rank = [&](double p) {
    if (intervals.empty()) return std::int64_t{0};
    const std::size_t k = static_cast<std::size_t>(p * static_cast<double>(intervals.size()) + 0.999999);
    return intervals[std::min(intervals.size(), std::max<std::size_t>(k, 1)) - 1];
  };
  std::FILE* out = std::fopen(file, "w");
  if (!out) return 2;
  std::fprintf(out, "%zu %lld %lld %lld %lld %lld\n", stamps.size(),
               static_cast<long long>(wall), static_cast<long long>(cpu),
               static_cast<long long>(rank(0.5)), static_cast<long long>(rank(0.99)),
               static_cast<long long>(intervals.empty() ? 0 : intervals.back()));
  std::fclose(out);
  return 0;
}

// Watches the screen until the marker's pixel shows a colour that is neither the
// root window's black or white nor the black of a new window: the first frame is
// painted. Returns its time, or -1 when it did not come (or the program ended).
std::int64_t first_frame_us(const std::string& display, support::Child& program) {
  ::Display* x = XOpenDisplay(display.c_str());
  if (!x) return -1;
  const Window root = DefaultRootWindow(x);
  const std::int64_t limit = monotonic_us() + 10'000'000;
  std::int64_t seen = -1;
  while (seen < 0 && monotonic_us() < limit) {
    XImage* image = XGetImage(x, root, marker_x, marker_y, 1, 1, AllPlanes, ZPixmap);
    if (image) {
      const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
      if (pixel != 0 && pixel != 0xFFFFFF) seen = monotonic_us();
    }
    if (seen < 0) {
      if (program.wait_for(0ms)) break;
      std::this_thread::sleep_for(200us);
    }
  }
  XCloseDisplay(x);
  return seen;
}

// Starts the frame program `runs` times, one after the other, each for a moment, and
// prints the spread of exec to first painted frame.
int starts(const char* self, int runs, bool text) {
  if (!support::XServer::available()) {
    std::fprintf(stderr, "sdl_frames: Xvfb is not installed\n");
    return 1;
  }
  support::XServer server;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const std::int64_t exec_at = monotonic_us();
    std::vector<std::string> args{self, "--frames", "/dev/null", "0.05"};
    if (text) args.push_back("text");
    support::Child program(args, {{"BGI_BACKEND", "sdl"}});
    const std::int64_t painted_at = first_frame_us(server.name(), program);
    const auto status = program.wait_for(30s);
    if (painted_at < 0 || !status || *status != 0) {
      std::fprintf(stderr, "sdl_frames: start %d: the frame program failed\n", i + 1);
      return 1;
    }
    times.push_back((painted_at - exec_at) / 1e3);
  }
  std::sort(times.begin(), times.end());
  std::printf("SDL backend under Xvfb: exec to first painted frame%s, %d starts\n",
              text ? " (with text)" : "", runs);
  std::printf("  %-30s %10.1f ms\n", "median", times[times.size() / 2]);
  std::printf("  %-30s %10.1f ms\n", "fastest", times.front());
  std::printf("  %-30s %10.1f ms\n", "slowest", times.back());
  return 0;
}

int drive(const char* self, double seconds) {
  if (!support::XServer::available()) {
    std::fprintf(stderr, "sdl_frames: Xvfb is not installed\n");
    return 1;
  }
  support::XServer server;
  char result_template[] = "/tmp/sdl-frames-XXXXXX";
  const int fd = mkstemp(result_template);
  if (fd < 0) return 1;
  close(fd);
  const std::string result = result_template;

  const std::int64_t exec_at = monotonic_us();
  support::Child program({self, "--frames", result, std::to_string(seconds)},
                         {{"BGI_BACKEND", "sdl"}});
  const std::int64_t painted_at = first_frame_us(server.name(), program);
  const std::int64_t server_cpu0 = other_cpu_us(server.pid());
  const std::int64_t server_wall0 = monotonic_us();
  const auto status = program.wait_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000) + 30'000));
  const std::int64_t server_cpu = other_cpu_us(server.pid()) - server_cpu0;
  const std::int64_t server_wall = monotonic_us() - server_wall0;

  unsigned long long frames = 0;
  long long wall = 0, cpu = 0, median = 0, p99 = 0, longest = 0;
  std::FILE* in = std::fopen(result.c_str(), "r");
  const bool read = in && std::fscanf(in, "%llu %lld %lld %lld %lld %lld", &frames, &wall, &cpu,
                                      &median, &p99, &longest) == 6;
  if (in) std::fclose(in);
  std::remove(result.c_str());
  if (!status || *status != 0 || !read) {
    std::fprintf(stderr, "sdl_frames: the frame program failed\n");
    return 1;
  }

  const double tick_ms = 15.625;
  std::printf("SDL backend under Xvfb: 640x480 window, delay(1) frames for %.1f s\n", wall / 1e6);
  std::printf("  %-30s %10llu\n", "frames", frames);
  std::printf("  %-30s %10.3f ms  (aim %.3f ms +- 2%%: %+.2f%%)\n", "frame interval, median",
              median / 1e3, tick_ms, (median / 1e3 - tick_ms) / tick_ms * 100);
  std::printf("  %-30s %10.3f ms\n", "frame interval, 99th pct", p99 / 1e3);
  std::printf("  %-30s %10.3f ms\n", "frame interval, longest", longest / 1e3);
  std::printf("  %-30s %10.2f %%   (aim: a few percent)\n", "CPU of the program, one core",
              100.0 * cpu / wall);
  std::printf("  %-30s %10.2f %%\n", "CPU of Xvfb, one core", 100.0 * server_cpu / server_wall);
  if (painted_at >= 0)
    std::printf("  %-30s %10.1f ms\n", "exec to first painted frame", (painted_at - exec_at) / 1e3);
  else
    std::printf("  %-30s %10s\n", "exec to first painted frame", "not seen");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--frames") == 0)
    return frames(argv[2], std::atof(argv[3]), argc == 5 && std::strcmp(argv[4], "text") == 0);
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = '\0';
  if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "text") == 0)) &&
      std::strcmp(argv[1], "--starts") == 0) {
    const int runs = std::atoi(argv[2]);
    if (runs >= 1 && runs <= 1000) return starts(self, runs, argc == 4);
  }
  double seconds = 10;
  if (argc == 2) seconds = std::atof(argv[1]);
  if (argc > 2 || !(seconds > 0 && seconds <= 3600)) {
    std::fprintf(stderr, "usage: %s [SECONDS (0..3600], default 10] | --starts N (1..1000) [text]\n",
                 argv[0]);
    return 2;
  }
  return drive(self, seconds);
}
