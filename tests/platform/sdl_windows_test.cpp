// Two windows of one program at once, each a real window of a fresh X server: each
// shows its own picture, pixel for pixel as the headless backend's snapshots of the
// same program; a click and a key reach the window they are aimed at; the close box of
// one closes it alone, and the last one's ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"
#include "x_server.h"

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

Lines read_lines(const std::string& path) {
  Lines lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits (bounded) until the record has `line`; the lines seen so far.
Lines wait_for_line(const std::string& path, const std::string& line) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  for (;;) {
    const Lines all = read_lines(path);
    if (std::find(all.begin(), all.end(), line) != all.end() ||
        std::chrono::steady_clock::now() >= deadline)
      return all;
    std::this_thread::sleep_for(10ms);
  }
}

bool first_size(const support::WindowInfo& w) { return w.width == 300 && w.height == 200; }
bool second_size(const support::WindowInfo& w) { return w.width == 200 && w.height == 150; }

class TwoRealWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!support::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<support::XServer>();
    ASSERT_TRUE(server_->xdotool({"mousemove", "1000", "900"}));
    support::Child::Launch launch;
    launch.env = {{"BGI_BACKEND", "sdl"}, {"BGI_SCALE", "1"}};
    program_ = std::make_unique<support::Child>(
        std::vector<std::string>{TWO_WINDOWS_PROGRAM, record_}, launch);
    const auto first = server_->wait_window("first", first_size);
    const auto second = server_->wait_window("second", second_size);
    ASSERT_TRUE(first && second) << "no two windows of 300 by 200 and 200 by 150";
    first_ = *first;
    second_ = *second;
    const Lines lines = wait_for_line(record_, "ready");
    ASSERT_EQ(lines, Lines{"ready"});
  }

  void TearDown() override {
    program_.reset();
    server_.reset();
  }

  // The program run headless, window 0 and window 1 snapped once both are drawn.
  std::vector<support::Image> headless_pictures() {
    const std::string script = dir_.file("script.txt");
    std::ofstream(script) << "wait 100\nwindow 0\nsnap " << dir_.file("first.ppm")
                          << "\nwindow 1\nsnap " << dir_.file("second.ppm")
                          << "\nclose\nwait 20\nwindow 0\nclose\n";
    support::Child headless({TWO_WINDOWS_PROGRAM, dir_.file("headless.txt")},
                            {{"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", script}});
    EXPECT_EQ(headless.wait_for(30s), 0);
    EXPECT_EQ(read_lines(dir_.file("headless.txt")), (Lines{"ready", "closed 1"}));
    std::vector<support::Image> pictures;
    for (const char* name : {"first.ppm", "second.ppm"}) {
      auto image = support::read_ppm(dir_.file(name));
      EXPECT_TRUE(image) << name;
      pictures.push_back(image ? *image : support::Image{});
    }
    return pictures;
  }

  // A click at (x, y) of a window's client area, then a key typed with it focused.
  void click_and_type(const support::WindowInfo& w, int x, int y, const char* key) {
    const std::string id = std::to_string(w.id);
    ASSERT_TRUE(server_->xdotool(
        {"mousemove", "--window", id, std::to_string(x), std::to_string(y), "click", "1"}));
    ASSERT_TRUE(server_->xdotool({"windowfocus", "--sync", id}));
    ASSERT_TRUE(server_->xdotool({"key", key}));
  }

  std::unique_ptr<support::XServer> server_;
  support::TempDir dir_;
  std::string record_ = dir_.file("record.txt");
  std::unique_ptr<support::Child> program_;
  support::WindowInfo first_, second_;
};

TEST_F(TwoRealWindows, EachShowsItsPictureAndTakesItsOwnClicksAndKeys) {
  const std::vector<support::Image> expected = headless_pictures();
  const auto first = server_->screenshot(first_.id);
  const auto second = server_->screenshot(second_.id);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(support::difference(*first, expected.at(0)), "");
  EXPECT_EQ(support::difference(*second, expected.at(1)), "");

  click_and_type(first_, 50, 60, "a");
  EXPECT_EQ(wait_for_line(record_, "key 0 97"), (Lines{"ready", "click 0 50 60", "key 0 97"}));
  click_and_type(second_, 30, 40, "b");
  EXPECT_EQ(wait_for_line(record_, "key 1 98"),
            (Lines{"ready", "click 0 50 60", "key 0 97", "click 1 30 40", "key 1 98"}));

  // The second window's close box closes it alone; the first one's ends the program.
  ASSERT_TRUE(server_->request_close(second_.id));
  EXPECT_EQ(wait_for_line(record_, "closed 1").back(), "closed 1");
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(server_->window("first")) << "the first window went too";
  EXPECT_FALSE(server_->window("second")) << "the second window is still there";
  ASSERT_TRUE(server_->request_close(first_.id));
  EXPECT_EQ(program_->wait_for(10s), 0);
  EXPECT_FALSE(server_->window("first"));
}

}  // namespace
