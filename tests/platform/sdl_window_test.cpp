// The probe program in a real window of a fresh X server: the desktop's keys, buttons,
// pointer, resize and close box as the library's queries report them, and the window
// on the screen pixel for pixel the same as the headless backend's snapshot of the
// same drawing.
#include "temp_dir.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <algorithm>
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

bool is_640_by_480(const support::WindowInfo& w) { return w.width == 640 && w.height == 480; }

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!support::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<support::XServer>();
    // The pointer starts away from the window: nothing of it reaches the probe.
    ASSERT_TRUE(server_->xdotool({"mousemove", "1000", "900"}));
    probe_ = std::make_unique<support::Child>(
        std::vector<std::string>{PROBE_PROGRAM, dir_.file("record.txt")},
        std::vector<std::pair<std::string, std::string>>{{"BGI_BACKEND", "sdl"}});
    const auto info = server_->wait_window(title, is_640_by_480);
    ASSERT_TRUE(info) << "no 640 by 480 window titled " << title;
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
        {{"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", script}, {"BGI_SCREEN", "1280x1024"}});
    EXPECT_EQ(headless.wait_for(30s), 0);
    std::vector<support::Image> images;
    for (const std::string& path : snaps) {
      auto image = support::read_ppm(path);
      EXPECT_TRUE(image) << "no snapshot " << path;
      images.push_back(image ? *image : support::Image{});
    }
    return images;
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
