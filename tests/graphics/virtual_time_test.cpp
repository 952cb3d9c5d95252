// Programs run headless on the virtual clock, end to end: a snapshot taken when the
// script's wait and the program's end together shows what the program showed while it
// waited, and the program's own clock (time, clock, gettimeofday, clock_gettime)
// follows the virtual one from a start that BGI_START sets, so the same script draws
// the same pixels every run.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace {

using namespace std::chrono_literals;
using Settings = std::vector<std::pair<std::string, std::string>>;

const std::string animator = BGI_BUILD_DIR "/tests/programs/animator";
// The same program linked with libbgi.so. In a sanitized tree its clock calls reach the
// library through the sanitizer's wrappers, whose reads do not move the clock
// (docs/settings.md): there the program linked with the parts stands in for it.
#if BGI_SANITIZED
const std::string animator_shared = animator;
#else
const std::string animator_shared = BGI_BUILD_DIR "/tests/programs/animator_shared";
#endif

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pixel at (x, y) of a binary PPM of the animator's 320 by 240 window, as 0xRRGGBB.
std::uint32_t ppm_pixel(const std::string& data, int x, int y) {
  const std::string header = "P6\n320 240\n255\n";
  if (data.compare(0, header.size(), header) != 0) return 0xFFFFFFFF;
  const std::size_t at = header.size() + (static_cast<std::size_t>(y) * 320 + x) * 3;
  if (data.size() < at + 3) return 0xFFFFFFFF;
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i]));
  };
  return byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
}

class VirtualTime : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/bgi-virtual-time-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs the animator headless on `script`: its exit status (nothing when it outlived
  // its limit) and its standard output in `out`.
  std::optional<int> run(const std::string& how, const std::string& script, std::string& out,
                         const Settings& extra = {}, const std::string& program = animator) {
    std::ofstream(path("script.txt")) << script;
    support::Child::Launch launch;
    launch.env = {{"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", path("script.txt")}};
    launch.env.insert(launch.env.end(), extra.begin(), extra.end());
    launch.drop_prefix = "BGI_";
    launch.capture = true;
    launch.capture_errors = true;
    launch.no_input = true;
    support::Child child({program, how}, launch);
    out = child.output(30s);
    std::optional<int> status = child.wait_for(30s);
    errors_ = child.errors();
    return status;
  }

  std::string dir_;
  std::string errors_;
};

// The animator's square lasts while it delays and is cleared right after: at every
// round time a frame's delay ends, and the snapshot shows the square.
TEST_F(VirtualTime, ASnapshotAtTheEndOfADelayShowsWhatTheDelayShowed) {
  std::string script, out;
  const int times[] = {500, 1000, 1500, 3000};
  int previous = 0;
  for (int t : times) {
    script +=
        "wait " + std::to_string(t - previous) + "\nsnap " + path(std::to_string(t)) + ".ppm\n";
    previous = t;
  }
  ASSERT_EQ(run("blink", script + "key q\nwait 100\n", out), std::optional<int>(0)) << errors_;
  for (int t : times) {
    SCOPED_TRACE(t);
    EXPECT_EQ(ppm_pixel(contents(path(std::to_string(t) + ".ppm")), 150, 150), 0xFFFF00u);
  }
}

// The program's clock reads follow the virtual clock from BGI_START (UTC), each read
// letting 1 ms pass: time, then gettimeofday, realtime and monotonic clock_gettime,
// clock, and a time whose difference from the first is 0 s.
struct StartCase {
  const char* name;
  const char* start;  // nullptr: unset
  const char* seconds;
};

TEST_F(VirtualTime, TheProgramsClockStartsAtTheSetMomentAndReadsMoveIt) {
  const StartCase cases[] = {
      {"Default", nullptr, "1788253200"},
      {"Empty", "", "1788253200"},
      {"Set", "2030-01-01T00:00:00", "1893456000"},
      {"SetInUtc", "2000-02-29T23:59:59Z", "951868799"},
  };
  for (const StartCase& c : cases) {
    for (const std::string& program : {animator, animator_shared}) {
      SCOPED_TRACE(std::string(c.name) + " " + program);
      Settings settings;
      if (c.start != nullptr) settings.emplace_back("BGI_START", c.start);
      std::string out;
      ASSERT_EQ(run("seed", "wait 10\nkey q\n", out, settings, program), std::optional<int>(0))
          << errors_;
      const std::string s = c.seconds;
      EXPECT_EQ(out, "time " + s + "\ngettimeofday " + s + ".001000\nrealtime " + s +
                         ".002000000\nmonotonic 0.003000000\nclock 4000\ndifftime 0\n");
    }
  }
}

TEST_F(VirtualTime, AMalformedStartIsABadSetting) {
  const char* starts[] = {"2026-09-01",          "2026-09-01 09:00:00", "2026-02-29T00:00:00",
                          "1969-12-31T23:59:59", "2026-09-01T24:00:00", "tomorrow"};
  for (const char* start : starts) {
    SCOPED_TRACE(start);
    std::string out;
    EXPECT_EQ(run("seed", "wait 10\nkey q\n", out, {{"BGI_START", start}}), std::optional<int>(2));
    EXPECT_NE(errors_.find(std::string("BGI_START=") + start + ": expected"), std::string::npos)
        << errors_;
  }
}

// A program that seeds rand from the time, and one that paces its frames by spinning
// on clock() without ever waiting in the library, draw the same pixels every run; the
// spinning one moves on through its frames (ten bars in a second).
TEST_F(VirtualTime, ProgramsOnTheirOwnClockDrawTheSamePixelsEveryRun) {
  for (const char* how : {"seed", "clock"}) {
    SCOPED_TRACE(how);
    std::string first;
    for (int i = 0; i < 4; ++i) {
      // Twice each linked with the library's parts and with libbgi.so.
      const std::string& program = i % 2 == 0 ? animator : animator_shared;
      std::string out;
      ASSERT_EQ(run(how, "wait 1000\nsnap " + path("frame.ppm") + "\nkey q\nwait 300\n", out, {},
                    program),
                std::optional<int>(0))
          << errors_;
      const std::string frame = contents(path("frame.ppm"));
      ASSERT_FALSE(frame.empty());
      if (i == 0) first = frame;
      EXPECT_EQ(frame, first) << "run " << i;
    }
    if (std::string(how) == "clock") {
      int bars = 0;
      for (int x = 15; x < 320; x += 12) bars += ppm_pixel(first, x, 30) == 0x00FF00u;
      EXPECT_EQ(bars, 10);
    }
  }
}

// Without the headless backend the program's clock is the machine's; with BGI_BACKEND
// unset the build's first backend decides (SDL where the build has it), even before the
// program opens its window.
TEST_F(VirtualTime, OtherBackendsKeepTheRealClock) {
  support::Child::Launch launch;
  launch.drop_prefix = "BGI_";
  launch.capture = true;
  launch.no_input = true;
  support::Child child({animator, "now"}, launch);
  const std::string out = child.output(30s);
  ASSERT_EQ(child.wait_for(30s), std::optional<int>(0));
  const long printed = std::stol(out.substr(out.find(' ') + 1));
  if (BGI_HAVE_SDL) {
    EXPECT_LT(std::labs(printed - static_cast<long>(std::time(nullptr))), 60);
  } else {
    EXPECT_EQ(printed, 1788253200);
  }
}

// The machine's calendar time, from the kernel: in a build whose first backend is the
// headless one this test's own clock calls are virtual too.
long machine_seconds() {
  timespec now{};
  ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
  return static_cast<long>(now.tv_sec);
}

// BGI_CLOCK=real keeps the machine's clock in a headless run, before the window and
// after it opens (what the benchmarks need); a value other than real or virtual is a
// bad setting.
TEST_F(VirtualTime, TheRealClockCanBeAskedForInAHeadlessRun) {
  for (const char* how : {"now", "seed"}) {
    SCOPED_TRACE(how);
    std::string out;
    ASSERT_EQ(run(how, "wait 10\nkey q\n", out, {{"BGI_CLOCK", "real"}}), std::optional<int>(0))
        << errors_;
    const long printed = std::stol(out.substr(out.find(' ') + 1));
    EXPECT_LT(std::labs(printed - machine_seconds()), 60) << out;
  }
  std::string out;
  EXPECT_EQ(run("seed", "wait 10\nkey q\n", out, {{"BGI_CLOCK", "machine"}}),
            std::optional<int>(2));
  EXPECT_NE(errors_.find("BGI_CLOCK=machine: expected real or virtual"), std::string::npos)
      << errors_;
}

}  // namespace
