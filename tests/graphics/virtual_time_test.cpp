// Programs run headless on the virtual clock, end to end: a snapshot taken when the
// script's wait and the program's end together shows what the program showed while it
// waited, and the program's own clock (time, clock, gettimeofday, clock_gettime)
// follows the virtual one from a start that BGI_START sets, so the same script draws
// the same pixels every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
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
                         const Settings& extra = {}) {
    std::ofstream(path("script.txt")) << script;
    support::Child::Launch launch;
    launch.env = {{"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", path("script.txt")}};
    launch.env.insert(launch.env.end(), extra.begin(), extra.end());
    launch.drop_prefix = "BGI_";
    launch.capture = true;
    launch.capture_errors = true;
    launch.no_input = true;
    support::Child child({animator, how}, launch);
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

}  // namespace
