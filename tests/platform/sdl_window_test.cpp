// The probe program in a real window of a fresh X server: the desktop's keys, buttons,
// pointer, resize and close box as the library's queries report them, and the window
// on the screen pixel for pixel the same as the headless backend's snapshot of the
// same drawing (at BGI_SCALE=2, each pixel of it as two by two); the screenshot key,
// and the end of a program whose X server goes away.
#include "backends/sdl/screenshot.h"
#include "temp_dir.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using support::TempDir;

constexpr const char* title = "Windows BGI";

Lines read_lines(const std::string& path) {
  Lines lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The probe's record as it grows: each step takes the lines written since the last.
class Record {
 public:
  explicit Record(std::string path) : path_(std::move(path)) {}

  // Waits (bounded) until the new lines hold every line of `expected`, then returns
  // all the new lines, sorted, for comparison with `expected` sorted: within one
  // frame the probe writes its lines in its own fixed order.
  Lines next(Lines expected, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::sort(expected.begin(), expected.end());
    Lines fresh;
    for (;;) {
      const Lines all = read_lines(path_);
      fresh.assign(all.begin() + static_cast<long>(std::min(seen_, all.size())), all.end());
      std::sort(fresh.begin(), fresh.end());
      if (std::includes(fresh.begin(), fresh.end(), expected.begin(), expected.end()) ||
          std::chrono::steady_clock::now() >= deadline) {
        seen_ = all.size();
        return fresh;
      }
      std::this_thread::sleep_for(10ms);
    }
  }

 private:
  std::string path_;
  std::size_t seen_ = 0;
};

// The size of the probe's window on the screen that wait_window accepts.
int expected_width = 640, expected_height = 480;
bool has_expected_size(const support::WindowInfo& w) {
  return w.width == expected_width && w.height == expected_height;
}

// Each pixel of `image` as `factor` by `factor` pixels.
support::Image scaled(const support::Image& image, int factor) {
  support::Image out;
  out.width = image.width * factor;
  out.height = image.height * factor;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = image.at(x / factor, y / factor);
  return out;
}

// The probe in a window of the SDL backend at the scale `scale()` gives, with the
// test's own folder as its current folder and its standard error kept.
class RealWindow : public ::testing::Test {
 protected:
  virtual int scale() const { return 1; }

  void SetUp() override {
    if (!support::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<support::XServer>();
    // The pointer starts away from the window: nothing of it reaches the probe.
    ASSERT_TRUE(server_->xdotool({"mousemove", "1000", "900"}));
    support::Child::Launch launch;
    launch.env = {{"BGI_BACKEND", "sdl"}, {"BGI_SCALE", std::to_string(scale())}};
    launch.capture_errors = true;
    probe_ = std::make_unique<support::Child>(
        std::vector<std::string>{"sh", "-c", "cd \"$0\" && exec \"$1\" \"$2\"", dir_.path(),
                                 PROBE_PROGRAM, dir_.file("record.txt")},
        launch);
    expected_width = 640 * scale();
    expected_height = 480 * scale();
    const auto info = server_->wait_window(title, has_expected_size);
    ASSERT_TRUE(info) << "no " << expected_width << " by " << expected_height
                      << " window titled " << title;
    window_ = *info;
    EXPECT_EQ(record_.next({"size 640 480", "ready"}), (Lines{"ready", "size 640 480"}));
    // No window manager gives the window the keyboard focus: the test does.
    ASSERT_TRUE(server_->xdotool({"windowfocus", "--sync", id()}));
  }

  void TearDown() override {
    probe_.reset();
    server_.reset();
  }

  std::string id() const { return std::to_string(window_.id); }

  // Closes the window through its close box; the probe must end with status 0.
  void close_and_expect_exit() {
    ASSERT_TRUE(server_->request_close(window_.id));
    EXPECT_EQ(probe_->wait_for(10s), 0);
    EXPECT_FALSE(server_->window(title)) << "the window is still there";
  }

  // The probe run headless, its snapshots taken where the script says.
  std::vector<support::Image> headless_snapshots(const Lines& script_lines) {
    const std::string script = dir_.file("script.txt");
    std::ofstream out(script);
    std::vector<std::string> snaps;
    for (std::string line : script_lines) {
      if (line.rfind("snap ", 0) == 0) {
        snaps.push_back(dir_.file(line.substr(5)));
        line = "snap " + snaps.back();
      }
      out << line << '\n';
    }
    out.close();
    support::Child headless(
        {PROBE_PROGRAM, dir_.file("headless-record.txt")},
        {{"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", script},
         {"BGI_SCREEN", std::to_string(1280 / scale()) + "x" + std::to_string(1024 / scale())}});
    EXPECT_EQ(headless.wait_for(30s), 0);
    std::vector<support::Image> images;
    for (const std::string& path : snaps) {
      auto image = support::read_ppm(path);
      EXPECT_TRUE(image) << "no snapshot " << path;
      images.push_back(image ? *image : support::Image{});
    }
    return images;
  }

  // The PNG files in the test's folder.
  std::vector<std::string> pictures() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      if (entry.path().extension() == ".png") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Print Screen saves the client area at the program's own size, as the headless
  // snapshot shows it, in a new file beside those of the same second (never over
  // one), says where on stderr, and never reaches the program.
  void print_screen_saves_the_picture() {
    const auto reference = headless_snapshots({"wait 100", "snap picture.ppm", "close"});
    // The names that the next few seconds would give first are taken already.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> taken;
    for (int s = 0; s < 4; ++s) {
      taken.push_back(plat::backend::screenshot_name("probe", now + s, 1));
      std::ofstream(dir_.file(taken.back())) << "taken";
    }
    ASSERT_TRUE(server_->xdotool({"key", "--delay", "20", "Print", "a"}));
    EXPECT_EQ(record_.next({"key 97"}), (Lines{"key 97"}));
    std::vector<std::string> fresh;
    for (int tries = 0; tries < 200 && fresh.empty(); ++tries) {
      for (const std::string& name : pictures())
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) fresh.push_back(name);
      if (fresh.empty()) std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(fresh.size(), 1u) << "no new picture";
    const std::string& name = fresh.front();
    EXPECT_TRUE(name.ends_with("-2.png")) << name;
    for (const std::string& other : taken) {
      std::ifstream in(dir_.file(other));
      std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(kept, "taken") << other << " was written over";
    }
    const auto saved = support::read_png(dir_.file(name));
    ASSERT_TRUE(saved) << name;
    EXPECT_EQ(support::difference(*saved, reference.at(0)), "");
    close_and_expect_exit();
    EXPECT_EQ(probe_->errors(), "screenshot saved: " + dir_.file(name) + "\n");
  }

  std::unique_ptr<support::XServer> server_;
  TempDir dir_;
  Record record_{dir_.file("record.txt")};
  std::unique_ptr<support::Child> probe_;
  support::WindowInfo window_;
};

TEST_F(RealWindow, ShowsTheHeadlessPictureAndEndsOnTheCloseBox) {
  const auto reference = headless_snapshots({"wait 100", "snap picture.ppm", "close"});
  const auto shot = server_->screenshot(window_.id);
  ASSERT_TRUE(shot);
  EXPECT_EQ(support::difference(*shot, reference.at(0)), "");
  close_and_expect_exit();
}

// Characters as getch reports them: one per key press; none for an arrow.
TEST_F(RealWindow, KeysReachGetch) {
  ASSERT_TRUE(server_->xdotool({"key", "--delay", "20", "a", "Escape", "ctrl+c", "Left", "b"}));
  EXPECT_EQ(record_.next({"key 97", "key 27", "key 3", "key 98"}),
            (Lines{"key 27", "key 3", "key 97", "key 98"}));
  close_and_expect_exit();
}

// Clicks of both buttons inside, a press inside released outside (a press and no
// click), and pointer moves, in client coordinates.
TEST_F(RealWindow, ButtonsAndPointerReachTheMouseQueries) {
  struct Step {
    std::vector<std::string> actions;
    Lines lines;
  };
  const Step steps[] = {
      {{"mousemove", "--window", id(), "100", "80", "click", "1"},
       {"click 100 80", "pointer 100", "press 100 80"}},
      {{"mousemove", "--window", id(), "200", "150", "click", "3"},
       {"click 200 150", "pointer 200", "press 200 150"}},
      {{"mousemove", "--window", id(), "300", "200", "mousedown", "1", "mousemove", "900", "700",
        "mouseup", "1"},
       {"pointer 300", "press 300 200"}},
      // Also shows that no click from the release outside came late.
      {{"mousemove", "--window", id(), "420", "260"}, {"pointer 420"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.lines.front());
    ASSERT_TRUE(server_->xdotool(step.actions));
    EXPECT_EQ(record_.next(step.lines), step.lines);
  }
  close_and_expect_exit();
}

// A bigger window is repainted from the page: the part of the picture that lay
// outside the client area appears, as in the headless snapshot after the same resize.
TEST_F(RealWindow, ResizeRepaintsFromThePage) {
  const auto reference =
      headless_snapshots({"wait 100", "resize 800 600", "wait 100", "snap resized.ppm", "close"});
  ASSERT_TRUE(server_->xdotool({"windowsize", "--sync", id(), "800", "600"}));
  EXPECT_EQ(record_.next({"size 800 600"}), (Lines{"size 800 600"}));
  const auto shot = server_->screenshot(window_.id);
  ASSERT_TRUE(shot);
  EXPECT_EQ(support::difference(*shot, reference.at(0)), "");
  close_and_expect_exit();
}

TEST_F(RealWindow, PrintScreenSavesTheClientArea) { print_screen_saves_the_picture(); }

// The X server ending under the program ends it with status 1 and one line of ours.
TEST_F(RealWindow, TheDisplayGoingAwayEndsTheProgramWithOneLine) {
  ASSERT_EQ(::kill(server_->pid(), SIGKILL), 0);
  EXPECT_EQ(probe_->wait_for(10s), 1);
  EXPECT_EQ(probe_->errors(), "the display went away: " + server_->name() + "\n");
}

class ScaledWindow : public RealWindow {
 protected:
  int scale() const override { return 2; }
};

TEST_F(ScaledWindow, ShowsEachPixelAsTwoByTwo) {
  const auto reference = headless_snapshots({"wait 100", "snap picture.ppm", "close"});
  const auto shot = server_->screenshot(window_.id);
  ASSERT_TRUE(shot);
  EXPECT_EQ(support::difference(*shot, scaled(reference.at(0), 2)), "");
  close_and_expect_exit();
}

// A screen position in the window reaches the program halved, rounded down.
TEST_F(ScaledWindow, PointerPositionsComeBackHalved) {
  struct Step {
    std::vector<std::string> actions;
    Lines lines;
  };
  const Step steps[] = {
      {{"mousemove", "--window", id(), "201", "161", "click", "1"},
       {"click 100 80", "pointer 100", "press 100 80"}},
      {{"mousemove", "--window", id(), "400", "300", "click", "3"},
       {"click 200 150", "pointer 200", "press 200 150"}},
      {{"mousemove", "--window", id(), "1279", "959"}, {"pointer 639"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.lines.front());
    ASSERT_TRUE(server_->xdotool(step.actions));
    EXPECT_EQ(record_.next(step.lines), step.lines);
  }
  close_and_expect_exit();
}

// A window made 801 by 601 holds 400 by 300 whole pixels: the program sees that
// size, the picture shows doubled, and the odd column and row are black.
TEST_F(ScaledWindow, AnOddSizeShowsWholePixels) {
  const auto reference =
      headless_snapshots({"wait 100", "resize 400 300", "wait 100", "snap resized.ppm", "close"});
  ASSERT_TRUE(server_->xdotool({"windowsize", "--sync", id(), "801", "601"}));
  EXPECT_EQ(record_.next({"size 400 300"}), (Lines{"size 400 300"}));
  const auto shot = server_->screenshot(window_.id);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 801);
  ASSERT_EQ(shot->height, 601);
  EXPECT_EQ(support::difference(support::crop(*shot, {0, 0, 800, 600}),
                                scaled(reference.at(0), 2)),
            "");
  EXPECT_EQ(support::difference(support::crop(*shot, {800, 0, 1, 601}),
                                support::Image{1, 601, std::vector<std::uint32_t>(601, 0)}),
            "");
  EXPECT_EQ(support::difference(support::crop(*shot, {0, 600, 801, 1}),
                                support::Image{801, 1, std::vector<std::uint32_t>(801, 0)}),
            "");
  close_and_expect_exit();
}

// At scale 2 the picture is saved at the program's own size.
TEST_F(ScaledWindow, PrintScreenSavesTheUnscaledClientArea) { print_screen_saves_the_picture(); }

// Without a display the program stops at once: one line that names the way to run
// without one, and exit status 1 (every later wait would hang).
TEST(WithoutADisplay, TheProgramSaysHowToRunHeadlessAndEnds) {
  TempDir dir;
  support::Child probe(
      {"sh", "-c", "exec \"$0\" \"$1\" 2>&1", PROBE_PROGRAM, dir.file("record.txt")},
      {{"BGI_BACKEND", "sdl"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true);
  const std::string said = probe.output(10s);
  EXPECT_EQ(probe.wait_for(10s), 1);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("BGI_BACKEND=headless"), std::string::npos) << said;
}

}  // namespace
